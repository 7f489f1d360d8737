// Which fields of the cloud page an error text points at: the service's sign-up codes name
// the e-mail or the password field.
#pragma once

#include <string_view>

struct CloudFieldMarks {
    bool email = false;
    bool password = false;
};

// Both the sign-in and the sign-up error texts are examined.
CloudFieldMarks MarksForCloudErrors(std::string_view signInError, std::string_view signUpError);
