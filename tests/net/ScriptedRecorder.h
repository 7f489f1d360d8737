// A recorder's HTTP side reduced to scripted answers per request target, on a loopback port:
// each target answers its queue in order and repeats the last answer. Unknown targets get 404;
// status 0 never answers (the connection stalls until the client goes or the peer stops);
// kDropped closes the connection without a reply; kCut sends the head and part of the body;
// 409 fails the client's request (as 401 does, without the authentication retry).
// DigestChallenge() is a 401 that asks for Digest.
#pragma once

#include "ScriptedPeer.h"

#include <map>
#include <utility>
#include <mutex>
#include <string>
#include <vector>

class ScriptedRecorder {
public:
    struct Reply {
        Reply(int status = 200, std::string body = {}, std::string headers = {})
            : status(status), body(std::move(body)), headers(std::move(headers)) {}
        int status;
        std::string body;
        std::string headers; // extra header lines, "\r\n" each
    };

    static constexpr int kDropped = -1;
    static constexpr int kCut = -2;

    static Reply DigestChallenge() {
        return {401, "", "WWW-Authenticate: Digest realm=\"KVR-880X\", nonce=\"4f1d2c\", "
                         "qop=\"auth\", algorithm=MD5\r\n"};
    }

    ScriptedRecorder() {
        peer_.OnRequest([this](const PeerRequest& req, PeerConnection& c) {
            Reply reply{404, "not found"};
            {
                std::lock_guard lock(mutex_);
                auto& queue = answers_[req.target];
                if (!queue.empty()) {
                    reply = queue.front();
                    if (queue.size() > 1)
                        queue.erase(queue.begin());
                }
            }
            if (reply.status == 0) {
                c.Stall();
                return;
            }
            if (reply.status == kDropped || reply.status == kCut) {
                if (reply.status == kCut)
                    c.Send("HTTP/1.1 200 OK\r\nContent-Length: 64\r\n\r\nstat");
                c.CloseAfter();
                return;
            }
            c.Respond(reply.status, reply.status == 200 ? "OK" : "Refused", reply.body,
                      reply.headers);
        });
    }

    void Answer(const std::string& target, std::vector<Reply> replies) {
        std::lock_guard lock(mutex_);
        answers_[target] = std::move(replies);
    }
    int Port() const { return peer_.Port(); }
    std::vector<PeerRequest> Requests() const { return peer_.Requests(); }
    // The request targets in the order they arrived.
    std::vector<std::string> Targets() const {
        std::vector<std::string> out;
        for (const PeerRequest& r : peer_.Requests())
            out.push_back(r.target);
        return out;
    }
    int Count(const std::string& target) const {
        int n = 0;
        for (const std::string& t : Targets())
            n += t == target ? 1 : 0;
        return n;
    }

private:
    std::mutex mutex_; // before the peer: its threads use it until the peer is gone
    std::map<std::string, std::vector<Reply>> answers_;
    ScriptedPeer peer_;
};
