// The record that outlives the pages: what the user chose and what the recorder told us.
// Owned by the page host; touched on the user-interface thread only.
#pragma once

#include "core/net/CameraRecord.h"

#include <memory>
#include <string>
#include <vector>

struct CWizardData {
    std::string nvrAddress;
    std::string nvrMac;
    std::string adminPassword;
    std::string userName;
    int passwordExisted = 0; // 1: the recorder already had a password
    std::vector<std::unique_ptr<CameraRecord>> cameras;
    std::string cloudEmail;
    std::string cloudPassword;

    // The camera at an index, or nullptr when out of range.
    const CameraRecord* CameraAt(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= cameras.size())
            return nullptr;
        return cameras[static_cast<size_t>(index)].get();
    }
    int CameraCount() const { return static_cast<int>(cameras.size()); }
};

// Values the camera page reads from the recorder's portal reply, kept by the host.
struct HostCloudValues {
    std::string portalHost;   // cloud portal host serving this recorder
    std::string deviceNumber; // the recorder's number on the cloud service
    std::string localLink;    // the recorder's own hyperlink (cloudValue2)
    std::string access = "0"; // "1": the cloud page may be shown
    std::string status;       // "1": already registered, the cloud page is skipped
    std::string fingerprint;  // device fingerprint for the portal (cloudValue5)
};
