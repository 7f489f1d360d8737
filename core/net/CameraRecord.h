// One camera as the recorder reported it (UTF-8 text).
#pragma once

#include <string>

struct CameraRecord {
    std::string address;      // may end in ":port"
    std::string account;
    std::string password;     // as reported, later the one the user confirmed
    std::string mac;          // the recorder's "hostid"
    std::string model;
    std::string brand;
    std::string addedFlag;    // contains "1" when the recorder already has the camera
    int verified = 0;         // 1 once a password is known to work
    std::string extra;        // kept, never used
    std::string protocolType; // "0": discovery-protocol camera; anything else: HTTP
    int selected = 0;         // 1 when ticked at the time Next was pressed
};
