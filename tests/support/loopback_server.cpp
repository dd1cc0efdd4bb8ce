/*
 * Runs the script for one client after another on a single background thread, over a loopback port
 * that the system picks. The port is known when the constructor returns, and the destructor stops
 * and joins the thread.
 */
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace test {

void connection::say(const std::string& text) const {
    send(socket, text.data(), text.size(), MSG_NOSIGNAL);
}

std::string connection::hear() const {
    std::string text(4096, '\0');
    // One recv takes at most 4096 bytes. Its -1 on an error becomes length 0, so a failure reads
    // like a hang-up.
    text.resize(std::max<ssize_t>(0, recv(socket, text.data(), text.size(), 0)));
    return text;
}

loopback_server::loopback_server(std::function<void(connection)> script)
    : socket_(::socket(AF_INET, SOCK_STREAM, 0)),
      address_{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}} {
    setenv("no_proxy", "*", true);
    socklen_t size = sizeof address_;
    auto* const address = reinterpret_cast<sockaddr*>(&address_);
    EXPECT_EQ(bind(socket_, address, size), 0);
    EXPECT_EQ(listen(socket_, 4), 0);
    // The bind asked for port 0, so only this call puts the real number into address_, where
    // port() reads it.
    getsockname(socket_, address, &size);
    thread_ = std::thread([this, script = std::move(script)] {
        for (int client; (client = accept(socket_, nullptr, nullptr)) >= 0; close(client)) script({client});
    });
}

loopback_server::~loopback_server() {
    // Makes the blocked accept fail, which ends the thread's loop; without it join would wait
    // forever. The socket is closed after the join, so the thread never accepts on a reused
    // descriptor.
    shutdown(socket_, SHUT_RDWR);
    thread_.join();
    close(socket_);
}

std::string loopback_server::port() const {
    return std::to_string(ntohs(address_.sin_port));
}

std::string loopback_server::address(const std::string& path, const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + port() + "/" + path;
}

// The last "\r\n" is the blank line that ends the head, so the body can follow directly.
std::string http_head(int status, std::size_t length, const std::string& more) {
    return "HTTP/1.1 " + std::to_string(status) + " -\r\nContent-Length: " + std::to_string(length) + "\r\n" + more +
           "\r\n";
}

std::function<void(connection)> always(const std::string& reply) {
    return [reply](connection client) {
        client.hear();
        client.say(reply);
    };
}

}  // namespace test
