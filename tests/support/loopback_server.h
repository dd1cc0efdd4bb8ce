// A small server on the loopback address that plays a script to each client, for tests of downloads.
#pragma once

#include <netinet/in.h>

#include <functional>
#include <string>
#include <thread>

namespace test {

// One client of a `loopback_server`.
struct connection {
    void say(const std::string& text) const;
    // Empty once the client has hung up.
    std::string hear() const;

    int socket;
};

// Plays its script to each client in turn, until it goes away. Proxies are turned off for the process.
class loopback_server {
public:
    explicit loopback_server(std::function<void(connection)> script);
    ~loopback_server();
    loopback_server(const loopback_server&) = delete;
    loopback_server& operator=(const loopback_server&) = delete;

    std::string port() const;
    // "<scheme>://127.0.0.1:<port>/<path>"
    std::string address(const std::string& path, const std::string& scheme = "http") const;

private:
    int socket_;
    sockaddr_in address_;
    std::thread thread_;
};

// The head of an HTTP reply with its Content-Length and any further lines, each ended by "\r\n".
std::string http_head(int status, std::size_t length, const std::string& more = "");

// A script that hears the request and says the reply.
std::function<void(connection)> always(const std::string& reply);

}  // namespace test
