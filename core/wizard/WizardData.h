// The record that outlives the pages: what the user chose and what the recorder told us.
// Owned by the page host; touched on the user-interface thread only.
#pragma once

#include "core/net/CameraRecord.h"

#include <map>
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

    // The recorder slot (avdevid) of each camera this wizard added, by MAC in lower case: the
    // recorder never tells, and a removal must aim at the right one.
    std::map<std::string, int> cameraSlots;
    // What this run did, for the summary ("model (address)" per camera). Empty: nothing.
    std::vector<std::string> camerasAdded;
    std::vector<std::string> camerasRemoved;
    std::string timeZoneSet;  // the zone written to the recorder
    std::string drivesMade;   // what a format made ("RAID 1 of HD1 and HD2", "HD1"); empty: kept
    int cloudChoice = 0;      // 0 not offered, 1 signed in, 2 signed up, 3 declined

    // Page 13's form across Back and Next; its passwords are wiped when the wizard ends.
    struct CloudDraft {
        bool kept = false;
        int mode = 1;
        bool terms = false;
        std::string email, password, confirm, first, last;
    } cloudDraft;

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
