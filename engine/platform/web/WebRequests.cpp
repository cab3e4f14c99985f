/*
 * Fetches https addresses with libcurl on one worker thread and brings the answers back to the
 * thread that calls OnNetworkReceive. Get puts a job on queue_, Work takes jobs one at a time in
 * order and runs Fetch, and the finished job waits in finished_ until OnNetworkReceive runs its
 * callback. mutex_ guards both containers and pending_, and is not held during a transfer or a
 * callback. Failures of any kind come back as text in the response's error.
 */
#include "engine/platform/web/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>

namespace engine {

namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so the body never exceeds the limit: with maxBytes 1048576 and
    // 1040000 bytes held, a chunk of 16384 is refused whole.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    t->body.append(data, n);
    return n;
}

// libcurl calls this during the transfer, also while no data arrives; a nonzero result aborts it,
// which lets a shutdown interrupt a slow server.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

bool IsHttps(const std::string& url) {
    if (url.size() < 8) return false;
    std::string scheme = url.substr(0, 8);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return scheme == "https://";
}

void CurlOnce() {
    // A function-local static is initialised once even when several threads call Fetch at the same
    // time.
    static const bool ready = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)ready;
}

}  // namespace

WebResponse WebRequests::Fetch(const std::string& url, const WebRequestOptions& options,
                              const std::atomic<bool>* cancel) {
    WebResponse r;
    r.url = url;
    if (!IsHttps(url)) {
        r.error = "only https addresses are fetched";
        return r;
    }
    CurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "no web client";
        return r;
    }
    Transfer t;
    t.maxBytes = options.maxBytes;
    t.cancel = cancel;
    char message[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Never switched off: a server that cannot prove its name gets no request.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    // At least 1 ms, because libcurl reads 0 as no time limit.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, options.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.connectTimeoutMs));
    // Rejects a body early when the server announces its length; OnData covers those of
    // unannounced length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    // Keeps libcurl from using signals for timeouts, which do not work well off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    // Tested first: a refusal by OnData reaches libcurl as a mere write error, which would hide
    // the real reason.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "the answer is larger than " + std::to_string(options.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.error = message[0] ? message : curl_easy_strerror(code);
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.ok = true;
        r.body = std::move(t.body);
    }
    return r;
}

WebRequests& WebRequests::Of(World& world) { return world.AddSystem<WebRequests>(); }

WebRequests::WebRequests() : worker_([this] { Work(); }) {}

WebRequests::~WebRequests() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so the worker cannot miss the wake-up between testing its condition
        // and sleeping. Fetch polls the same flag, so a running transfer ends as well.
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void WebRequests::Get(const std::string& url, WebRequestOptions options, Done done) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->options = std::move(options);
    job->done = std::move(done);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
        ++pending_;
    }
    wake_.notify_one();
}

std::size_t WebRequests::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
}

void WebRequests::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // Stopping wins over queued work: jobs still waiting are dropped and their callbacks
            // never run.
            if (stop_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->response = Fetch(job->url, job->options, &stop_);
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(job));
    }
}

void WebRequests::OnNetworkReceive() {
    std::vector<std::shared_ptr<Job>> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the whole batch at once; jobs that finish during the callbacks wait for the next
        // call.
        done.swap(finished_);
    }
    for (auto& job : done) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --pending_;
        }
        // Runs unlocked because the mutex is not recursive and a callback may call Get or pending.
        // Its own request is already out of the count.
        if (job->done) job->done(job->response);
    }
}

}  // namespace engine
