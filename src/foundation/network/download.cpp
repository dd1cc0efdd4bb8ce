/*
 * Runs a curl transfer on a worker thread while the calling thread polls for progress and
 * cancellation. The two meet in one struct of atomics: the worker writes the counts, the caller
 * writes the cancel flag. The struct lives on the caller's stack, so the caller has to wait for
 * the worker even after a cancel. The worker turns exceptions into an outcome, from which the
 * caller chooses the exception to throw.
 */
#include "foundation/network/download.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/progress_reporter.h"

namespace quorin {
namespace {

constexpr std::chrono::milliseconds poll_interval{20};
constexpr const char* allowed_protocols = "http,https,ftp";
constexpr long max_redirects = 20;

// What the requester and the worker share.
struct url_download {
    const url& source;
    const pathspec& destination;
    std::atomic<bool> cancel = false;
    std::atomic<std::int64_t> size = 0;  // 0 while unknown
    std::atomic<std::int64_t> bytes_received = 0;
};

enum class outcome { complete, not_found, failed };

// The worker's side of a download.
class transfer {
public:
    // curl keeps pointers to this object and to the shared record, so neither may move during the
    // transfer. The protocol list covers redirects too, so a server cannot lead the request to a
    // "file" URL. An HTTP status of 400 or more fails the request instead of saving the error
    // page, and signals are off because this runs on a worker thread.
    explicit transfer(url_download& shared) : shared_(shared) {
        if (!session_ || !request_) throw network_exception();
        set(CURLOPT_URL, shared.source.text().c_str());
        set(CURLOPT_PROTOCOLS_STR, allowed_protocols);
        set(CURLOPT_REDIR_PROTOCOLS_STR, allowed_protocols);
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, max_redirects);
        set(CURLOPT_FAILONERROR, 1L);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_FTP_FILEMETHOD, long{CURLFTPMETHOD_NOCWD});  // so a missing folder is a missing file too
        set(CURLOPT_WRITEFUNCTION, &on_data);
        set(CURLOPT_WRITEDATA, this);
        set(CURLOPT_XFERINFOFUNCTION, &on_progress);
        set(CURLOPT_XFERINFODATA, &shared);
        set(CURLOPT_NOPROGRESS, 0L);
        if (curl_multi_add_handle(session_.get(), request_.get()) != CURLM_OK) throw network_exception();
    }

    ~transfer() { curl_multi_remove_handle(session_.get(), request_.get()); }

    outcome run() {
        const CURLcode result = perform();
        if (result != CURLE_OK) return is_not_found(result) ? outcome::not_found : outcome::failed;
        // Calling file() here creates the destination even if the resource is empty and no data
        // came.
        file().close();
        return outcome::complete;
    }

private:
    template <class Value>
    void set(CURLoption option, Value value) {
        // curl_easy_setopt is variadic and converts nothing, so numeric options have to arrive as
        // long.
        if (curl_easy_setopt(request_.get(), option, value) != CURLE_OK) throw network_exception();
    }

    // Our own loop, because curl_easy_perform would notice a cancel only once a second while the server is silent.
    CURLcode perform() {
        for (int running = 1; curl_multi_perform(session_.get(), &running) == CURLM_OK && running;) {
            if (shared_.cancel) return CURLE_ABORTED_BY_CALLBACK;
            if (curl_multi_poll(session_.get(), nullptr, 0, poll_interval.count(), nullptr) != CURLM_OK) break;
        }
        int messages_left = 0;
        // curl reports the result of a finished transfer as a message. If the loop broke off early
        // there may be none, and that counts as a receive error.
        const CURLMsg* message = curl_multi_info_read(session_.get(), &messages_left);
        return message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_RECV_ERROR;
    }

    bool is_not_found(CURLcode result) const {
        long status = 0;
        curl_easy_getinfo(request_.get(), CURLINFO_RESPONSE_CODE, &status);
        return result == CURLE_REMOTE_FILE_NOT_FOUND ||
               (result == CURLE_HTTP_RETURNED_ERROR && (status == 404 || status == 410));
    }

    // Created as late as possible: a request that is refused leaves an older copy alone.
    diskfile& file() {
        if (!file_) file_.emplace(shared_.destination, "wb");
        return *file_;
    }

    // curl passes 1 as the second argument, so the third is the number of bytes. Exceptions stop
    // here because they must not pass through curl's C code.
    static std::size_t on_data(char* bytes, std::size_t, std::size_t count, void* self) noexcept {
        try {
            static_cast<transfer*>(self)->file().write_block(bytes, count);
            return count;
        } catch (...) {
            return 0;  // which fails the transfer
        }
    }

    static int on_progress(void* record, curl_off_t size, curl_off_t received, curl_off_t, curl_off_t) noexcept {
        url_download& shared = *static_cast<url_download*>(record);
        shared.bytes_received = received;
        shared.size = size;
        return shared.cancel;
    }

    url_download& shared_;
    std::optional<diskfile> file_;
    // Members are destroyed in reverse order, so the request is cleaned up before the session,
    // once the destructor has detached it. curl asks for this order.
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> session_{curl_multi_init(), &curl_multi_cleanup};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> request_{curl_easy_init(), &curl_easy_cleanup};
};

outcome url_download_worker(url_download& shared) noexcept {
    try {
        return transfer(shared).run();
    } catch (...) {
        return outcome::failed;
    }
}

// A throw from either callback becomes a cancel. If it escaped instead, the flag would stay unset
// and the future's destructor would sit out the whole transfer.
bool user_cancels(const url_download& shared, progress_reporter* progress,
                  const std::function<bool()>& escape_pressed) {
    try {
        const auto size = static_cast<double>(shared.size);
        if (!progress || size <= 0) return escape_pressed && escape_pressed();
        // 300 of 1200 bytes give 0.25. The two counts are read at different moments, so the
        // fraction is capped at 1.
        progress->report(static_cast<float>(std::min(1.0, static_cast<double>(shared.bytes_received) / size)));
        return false;
    } catch (...) {
        return true;
    }
}

}  // namespace

pathspec download_url(const url& source, const pathspec& destination, progress_reporter* progress,
                      const std::function<bool()>& escape_pressed) {
    if (source.is_file()) return url_to_path(source);

    // A static initialiser runs once even if several threads arrive together, and later calls see
    // the same result.
    static const bool curl_ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curl_ready || !source.has_known_scheme()) throw network_exception();

    url_download shared{source, destination};
    std::future<outcome> worker = std::async(std::launch::async, url_download_worker, std::ref(shared));
    while (!shared.cancel && worker.wait_for(poll_interval) == std::future_status::timeout) {
        shared.cancel = user_cancels(shared, progress, escape_pressed);
    }

    const outcome result = worker.get();
    if (result == outcome::not_found) throw file_not_found();
    // The worker may complete just as the user cancels, so the flag is tested besides the outcome.
    if (result == outcome::failed || shared.cancel) throw network_exception();
    return destination;
}

}  // namespace quorin
