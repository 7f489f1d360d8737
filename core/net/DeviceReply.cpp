/*
 * Runs one GET through HttpGet and sorts the outcome by status code alone. FetchDeviceReply copies
 * the status and status line when the client reports them, records the transport's error text when
 * the read failed, and keeps the body only for a 2xx reply. Why turns Judge's verdict, the status
 * line and the error into a message.
 */
#include "core/net/DeviceReply.h"

#include "core/net/HttpGet.h"

#include <cstring>
#include <vector>

DeviceReply::Verdict DeviceReply::Judge() const {
    if (status >= 200 && status < 300)
        return Verdict::kDone;
    // Only exactly 401 counts as a refusal; 403, a 3xx or a zero status all fall to kFailed.
    return status == 401 ? Verdict::kRefused : Verdict::kFailed;
}

std::string DeviceReply::Why() const {
    switch (Judge()) {
    case Verdict::kDone:
        return {};
    case Verdict::kRefused:
        return "the device refused the credentials (\"" + statusLine + "\")";
    case Verdict::kFailed:
        break;
    }
    if (status != 0)
        return "the device answered \"" + statusLine + "\"";
    // A reply with status 0 and no error text, such as a default-constructed one, reads "no
    // answer".
    return error.empty() ? "no answer" : error;
}

DeviceReply FetchDeviceReply(HttpGet& http, const std::string& target, size_t capacity) {
    DeviceReply reply;
    std::vector<char> buffer(capacity, '\0');
    size_t length = capacity;
    const bool read = http.Get(target, buffer.data(), length);
    int status = 0;
    if (http.QueryStatusCode(status)) {
        reply.status = status;
        reply.statusLine = http.StatusLine();
    }
    if (!read) {
        reply.error = http.ErrorText();
        // A reply whose body broke off is no reply: its status says nothing of the whole.
        if (reply.Done()) {
            // With status 0, Done is false and Why reports the error text instead of a 200 line.
            reply.status = 0;
            reply.statusLine.clear();
        }
        if (reply.error.empty())
            reply.error = "the request failed";
        return reply;
    }
    if (reply.status == 0 && reply.error.empty())
        reply.error = "no answer";
    if (reply.Done())
        reply.body.assign(buffer.data(), ::strnlen(buffer.data(), length));
    return reply;
}
