#include "core/setup/RecorderLogin.h"

#include "core/discovery/DeviceSearch.h"
#include "core/wizard/WizardData.h"

RecorderLogin RecorderLoginFor(const CWizardData& data, const CDeviceSearch& search) {
    RecorderLogin login;
    login.host = data.nvrAddress;
    // The port lives in the search record, found by the MAC the selection page stored (the
    // address lookup answers with an adapter number, not a record).
    const int record = search.FindByMac(data.nvrMac);
    login.port = record >= 0 && search.GetAddressText(record) == data.nvrAddress
                     ? search.GetHttpPort(record)
                     : 0;
    login.user = data.userName.empty() ? "admin" : data.userName;
    login.password = data.adminPassword;
    return login;
}
