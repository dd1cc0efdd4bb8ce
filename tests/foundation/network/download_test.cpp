// Downloads from a server on the loopback address.
#include "foundation/network/download.h"

#include <gmock/gmock.h>

#include <future>

#include "foundation/errors/exceptions.h"
#include "foundation/progress_reporter.h"
#include "foundation/system/clocks.h"
#include "support/loopback_server.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using test::always;
using test::connection;
using test::http_head;

// Serves one path of the given scheme.
struct loopback_server : test::loopback_server {
    using test::loopback_server::loopback_server;
    url location(const std::string& scheme = "http") const { return url(address("a/b.dem", scheme)); }
};

// A test starts with "copy" holding "older", so the contents afterwards tell whether a failed
// download wrote to the file.
struct download : testing::Test {
    // Success becomes the text "no error", so a good and a bad outcome are compared in the same
    // way.
    std::string error_of(const url& source, progress_reporter* progress = nullptr,
                         const std::function<bool()>& escape_pressed = {}) {
        try {
            download_url(source, destination, progress, escape_pressed);
        } catch (const exception& error) {
            return error.what();
        }
        return "no error";
    }

    test::scratch_folder folder;
    // Initialised through folder, so it has to be declared after it.
    pathspec destination = folder.write("copy", "older");
};

TEST_F(download, arrives_whole_through_a_redirect_with_progress) {
    std::string half(100'000, '\0');
    // The pattern repeats after 251 bytes, which is no power of two, so a buffer that is lost,
    // shifted or written twice shows up in the comparison.
    for (std::size_t i = 0; i < half.size(); ++i) half[i] = static_cast<char>(i % 251);
    std::promise<void> half_seen;
    // Announces 200,000 bytes, sends 100,000 and holds the rest back until progress has reported
    // 0.5, which proves that reports come during the transfer. The wait has a limit, so a missing
    // report fails the test instead of hanging it. A promise gives out its future once, so this
    // handler can serve one connection.
    const loopback_server server([&](connection client) {
        always(http_head(200, 2 * half.size()) + half)(client);
        half_seen.get_future().wait_for(std::chrono::seconds(10));
        client.say(half);
    });
    const loopback_server front(always(http_head(302, 0, "Location: " + server.location().text() + "\r\n")));

    std::vector<float> fractions;
    progress_reporter progress([&](float fraction) {
        // set_value throws when called twice, so the list is searched for an earlier 0.5 before
        // this one is stored.
        if (fraction == 0.5f && !std::ranges::count(fractions, 0.5f)) half_seen.set_value();
        fractions.push_back(fraction);
    });
    EXPECT_EQ(download_url(front.location(), destination, &progress), destination);
    EXPECT_TRUE(folder.read("copy") == half + half);
    EXPECT_THAT(fractions, testing::Contains(0.5f));
    EXPECT_TRUE(std::ranges::is_sorted(fractions));
}

TEST_F(download, the_servers_reply_decides_the_outcome) {
    const struct {
        std::string reply;
        const char* error;
        const char* contents;
    } cases[] = {
        {http_head(404, 4) + "gone", "file not found", "older"},
        {http_head(410, 0), "file not found", "older"},
        {http_head(500, 4) + "oops", "network error", "older"},
        {http_head(302, 0, "Location: file:///etc/passwd\r\n"), "network error", "older"},
        {http_head(200, 10) + "short", "network error", "short"},
        {http_head(200, 0), "no error", ""},
        {"HTTP/1.0 200 -\r\n\r\nunsized", "no error", "unsized"},
    };
    // The cases share one file, so the four that expect "older" must run before the later ones
    // overwrite it. A body cut short leaves the five bytes that arrived; without a length, the end
    // of the connection ends the body.
    for (const auto& [reply, error, contents] : cases) {
        // The temporary server lives until the whole comparison is done, so it outlasts the
        // download.
        EXPECT_EQ(error_of(loopback_server(always(reply)).location()), error) << reply;
        EXPECT_EQ(folder.read("copy"), contents) << reply;
    }
}

TEST_F(download, a_missing_ftp_file_is_not_found) {
    // The data connection carries nothing, so the 550 on the control connection has to decide the
    // outcome.
    const loopback_server data([](connection client) { client.hear(); });
    const loopback_server server([&](connection client) {
        client.say("220 ready\r\n");
        for (std::string command; !(command = client.hear()).empty();) {
            const bool is_about_the_file = command.starts_with("SIZE") || command.starts_with("RETR");
            client.say(command.starts_with("EPSV") ? "229 passive (|||" + data.port() + "|)\r\n"
                       : is_about_the_file         ? "550 no such file\r\n"
                                                   : "230 fine\r\n");
        }
    });
    EXPECT_EQ(error_of(server.location("ftp")), "file not found");
}

TEST_F(download, a_full_disk_is_a_failure) {
    // On Linux this device opens normally but fails writes for lack of space, so the reply is good
    // and the error comes from storing it.
    destination = "/dev/full";
    EXPECT_EQ(error_of(loopback_server(always(http_head(200, 4) + "data")).location()), "network error");
}

TEST_F(download, can_be_cancelled_while_the_server_stalls) {
    const loopback_server silent([](connection client) {
        while (!client.hear().empty()) {
        }
    });
    const loopback_server halting([](connection client) {
        always(http_head(200, 10) + "half.")(client);
        client.hear();
    });
    progress_reporter cancel([](float fraction) {
        // A report of zero does not cancel, which leaves the silent server to escape_pressed; the
        // halting one is cancelled once some of its five bytes are counted.
        if (fraction > 0) throw user_cancelled_process();
    });

    const stopwatch watch;
    EXPECT_EQ(error_of(silent.location(), &cancel, [] { return true; }), "network error");
    EXPECT_EQ(error_of(halting.location(), &cancel), "network error");
    EXPECT_LT(watch.elapsed(), 3);
    EXPECT_EQ(folder.read("copy"), "half.");
}

TEST_F(download, a_file_url_is_only_decoded) {
    EXPECT_EQ(download_url(url("file:///no%20such.dem"), destination, nullptr).str(), "/no such.dem");
    EXPECT_EQ(folder.read("copy"), "older");
}

}  // namespace
}  // namespace quorin
