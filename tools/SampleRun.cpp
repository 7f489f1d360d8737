/*
 * Writes fixed sample values into the host's cloud record and wizard data, then appends three
 * selected cameras of one model and one removed camera. Only cameras whose addedFlag is "0" also
 * get a "model (address)" line in camerasAdded, so .22 and .23 are listed there and .21 is not.
 */
#include "tools/SampleRun.h"

#include "core/net/CameraRecord.h"
#include "core/wizard/WizardData.h"
#include "ui/app/InterDialog.h"

#include <memory>
#include <string>

void FillSampleRun(CInterDialog& host) {
    host.Cloud().access = "1";
    host.Cloud().status = "0";
    host.Cloud().portalHost = "cloud.myquenor.test";
    host.Cloud().deviceNumber = "Q880X0010";
    CWizardData& data = host.Data();
    data.nvrAddress = "192.168.1.20";
    data.adminPassword = "Secret12";
    data.cloudEmail = "jane.doe@example.com";
    data.cloudPassword = "Cloud-Pass1";
    data.timeZoneSet = "(GMT+01:00) Amsterdam, Berlin, Oslo";
    data.drivesMade = "RAID 1 (HD1 + HD2)";
    data.cloudChoice = 2;
    // Appends without clearing, so a second call on the same host leaves six cameras.
    for (const char* address : {"192.168.1.21", "192.168.1.22", "192.168.1.23"}) {
        auto camera = std::make_unique<CameraRecord>();
        camera->model = "KCM-5600X";
        camera->address = address;
        camera->selected = 1;
        // The first was on the recorder before and kept; the others this run added.
        camera->addedFlag = address == std::string("192.168.1.21") ? "1" : "0";
        if (camera->addedFlag == "0")
            data.camerasAdded.push_back(camera->model + " (" + address + ")");
        // Moved last, after every read of camera.
        data.cameras.push_back(std::move(camera));
    }
    data.camerasRemoved.push_back("KCM-1000X (192.168.1.25)");
}
