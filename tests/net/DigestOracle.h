// The server side of a Digest check for tests, computed with OpenSSL's MD5 so that a fault in
// our own MD5 or header building cannot hide behind itself.
#pragma once

#include <map>
#include <string>

// Parameters of an "Authorization: Digest a="x",b=y" value (quotes removed).
std::map<std::string, std::string> ParseDigestAuthorization(const std::string& value);

// True when `authorization` answers realm/nonce for this user, password, method and target with
// the qop form of the response (RFC 2617, as the devices check it).
bool DigestAnswerIsRight(const std::string& authorization, const std::string& user,
                         const std::string& password, const std::string& realm,
                         const std::string& nonce, const std::string& method,
                         const std::string& target);
