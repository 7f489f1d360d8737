#include "tools/SampleRun.h"

#include "core/net/CameraRecord.h"
#include "core/wizard/WizardData.h"
#include "ui/app/InterDialog.h"

#include <memory>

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
    for (const char* address : {"192.168.1.21", "192.168.1.22", "192.168.1.23"}) {
        auto camera = std::make_unique<CameraRecord>();
        camera->model = "KCM-5600X";
        camera->address = address;
        camera->selected = 1;
        data.cameras.push_back(std::move(camera));
    }
}
