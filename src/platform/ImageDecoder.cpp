#include "platform/ImageDecoder.h"

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/MainThread.h"
#include "platform/Services.h"

namespace platform {
namespace {

// stb's PNG inflater grows its buffer for as long as the compressed data keeps
// unpacking, so a small downloaded file could ask for gigabytes. Each decode
// sets the largest block its picture can need; stb fails cleanly on a refusal.
thread_local std::size_t t_blockLimit = SIZE_MAX;
thread_local bool t_blockRefused = false;

void* boundedMalloc(std::size_t bytes) {
    if (bytes > t_blockLimit) {
        t_blockRefused = true;
        return nullptr;
    }
    return std::malloc(bytes);
}

void* boundedRealloc(void* block, std::size_t bytes) {
    if (bytes > t_blockLimit) {
        t_blockRefused = true;
        return nullptr;
    }
    return std::realloc(block, bytes);
}

}  // namespace
}  // namespace platform

// The implementation is compiled here, static to this file, for the two
// formats the game uses only.
#define STBI_MALLOC(bytes) platform::boundedMalloc(bytes)
#define STBI_REALLOC(block, bytes) platform::boundedRealloc(block, bytes)
#define STBI_FREE(block) std::free(block)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {

namespace {

ImageDecodeResult failure(std::string message) {
    return {nullptr, std::move(message)};
}

// The packaged stb_image does not check that a JPEG Huffman table holds at
// most 256 codes, and writes past its tables when one holds more. Such a file
// is refused before stb sees it. Every FF C4 pair counts wherever it stands
// (entropy-coded data never holds one: an FF there is followed by 00). Past
// the end stb reads zeros, and so does this; tables in a bad header (class
// above 1, slot above 3) end stb's reading of the segment, and this one's.
// More than 8 tables in one segment (2 classes x 4 slots) are refused too,
// which bounds the work to a few hundred steps per pair.
bool hasOversizedHuffmanTable(const std::uint8_t* data, std::size_t size) {
    auto at = [data, size](std::size_t i) -> unsigned { return i < size ? data[i] : 0u; };
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (data[i] != 0xFF || data[i + 1] != 0xC4) continue;
        long left = static_cast<long>((at(i + 2) << 8) | at(i + 3)) - 2;
        std::size_t p = i + 4;
        for (int tables = 0; left > 0; ++tables) {
            if (tables == 8) return true;
            const unsigned q = at(p);
            if ((q >> 4) > 1 || (q & 15) > 3) break;
            unsigned codes = 0;
            for (std::size_t k = 1; k <= 16; ++k) codes += at(p + k);
            if (codes > 256) return true;
            p += 17 + codes;
            left -= static_cast<long>(17 + codes);
        }
    }
    return false;
}

// Straight RGBA bytes -> premultiplied ARGB32, rounded as cairo expects.
std::shared_ptr<runtime::BitmapData> toPremultipliedArgb(const stbi_uc* rgba, int w, int h) {
    auto bmp = std::make_shared<runtime::BitmapData>();
    bmp->width = w;
    bmp->height = h;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    bmp->pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* p = rgba + i * 4;
        const uint32_t a = p[3];
        auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
        bmp->pixels[i] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
    }
    return bmp;
}

// One background thread serves every asynchronous decode, in order, so a burst
// of catalogue icons never starts a burst of threads.
class DecoderThread {
public:
    struct Job {
        std::filesystem::path path;
        int maxWidth;
        int maxHeight;
        MainThreadQueue* queue;
        ImageDecoder::Callback onDone;
    };

    static DecoderThread& instance() {
        static DecoderThread t;
        return t;
    }

    void push(Job job) {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
            if (!_thread.joinable()) _thread = std::thread([this] { run(); });
        }
        _wakeWorker.notify_one();
    }

    void waitIdle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
    }

    // Lets the picture being decoded post its result, drops the waiting ones
    // and joins the thread; the next push starts a new one.
    void stop() {
        std::deque<Job> dropped;
        std::thread worker;
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            dropped.swap(_jobs);
            worker = std::move(_thread);
        }
        _wakeWorker.notify_one();
        if (worker.joinable()) worker.join();
        std::lock_guard lock(_mutex);
        _stopping = false;
        _idle.notify_all();
    }

    bool running() {
        std::lock_guard lock(_mutex);
        return _thread.joinable();
    }

    ~DecoderThread() { stop(); }

private:
    DecoderThread() = default;

    void run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wakeWorker.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // At exit the game threads' queues may be gone: what is left is dropped.
            if (_stopping) return;
            Job job = std::move(_jobs.front());
            _jobs.pop_front();
            _busy = true;
            lock.unlock();

            auto result = ImageDecoder::decodeFile(job.path, job.maxWidth, job.maxHeight);
            // The callback goes to the game thread with its result and is
            // destroyed there, whatever it captured.
            job.queue->post([onDone = std::move(job.onDone), result = std::move(result)]() mutable {
                if (onDone) onDone(std::move(result));
            });

            lock.lock();
            _busy = false;
            if (_jobs.empty()) _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wakeWorker;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace

ImageDecodeResult ImageDecoder::decodeMemory(const std::uint8_t* data, std::size_t size, const std::string& name,
                                             int maxWidth, int maxHeight) {
    if (size == 0) return failure(name + ": empty file");
    if (size > static_cast<std::size_t>(INT32_MAX)) return failure(name + ": file too large");
    const int len = static_cast<int>(size);
    // A JPEG starts with FF (its start marker may follow fill bytes); PNG never does.
    if (data[0] == 0xFF && hasOversizedHuffmanTable(data, size))
        return failure(name + ": damaged JPEG picture (a Huffman table with more than 256 codes)");

    int w = 0, h = 0, channels = 0;
    // The header alone says the size: refuse oversized pictures before allocating.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        return failure(name + ": not a JPEG or PNG picture (" + stbi_failure_reason() + ")");
    }
    if (w <= 0 || h <= 0) return failure(name + ": picture has no pixels");
    if (w > maxWidth || h > maxHeight) {
        return failure(name + ": picture is " + std::to_string(w) + " x " + std::to_string(h) +
                       ", larger than the limit of " + std::to_string(maxWidth) + " x " +
                       std::to_string(maxHeight));
    }

    // The largest block a w x h picture needs: 16-bit RGBA rows with their filter
    // bytes, twice over because stb doubles a buffer that must grow.
    const auto pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    t_blockLimit = 2 * (pixels * 8 + static_cast<std::size_t>(h) * 8) + (1u << 20);
    t_blockRefused = false;
    int dw = 0, dh = 0;
    stbi_uc* rgba = stbi_load_from_memory(data, len, &dw, &dh, &channels, 4);
    t_blockLimit = SIZE_MAX;
    if (!rgba && t_blockRefused)
        return failure(name + ": picture data unpacks to more than its " + std::to_string(w) + " x " +
                       std::to_string(h) + " pixels need");
    if (!rgba) return failure(name + ": cannot decode picture (" + stbi_failure_reason() + ")");
    if (dw != w || dh != h) {
        stbi_image_free(rgba);
        return failure(name + ": picture size changed while decoding");
    }
    auto bmp = toPremultipliedArgb(rgba, dw, dh);
    stbi_image_free(rgba);
    return {std::move(bmp), {}};
}

ImageDecodeResult ImageDecoder::decodeFile(const std::filesystem::path& path, int maxWidth, int maxHeight) {
    const std::string name = path.string();
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (ec) return failure(name + ": cannot read file (" + ec.message() + ")");
    if (fileSize > MAX_FILE_BYTES) {
        return failure(name + ": file of " + std::to_string(fileSize) + " bytes is larger than the limit of " +
                       std::to_string(MAX_FILE_BYTES));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return failure(name + ": cannot open file");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileSize));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return failure(name + ": cannot read file");
    return decodeMemory(bytes.data(), bytes.size(), name, maxWidth, maxHeight);
}

void ImageDecoder::decodeFileAsync(const std::filesystem::path& path, Callback onDone, int maxWidth, int maxHeight,
                                   MainThreadQueue* queue) {
    if (!queue) queue = services().mainThread;
    if (!queue) {
        log("picture decoding has no game-thread queue; dropped " + path.string());
        return;
    }
    DecoderThread::instance().push({path, maxWidth, maxHeight, queue, std::move(onDone)});
}

void ImageDecoder::waitIdle() {
    DecoderThread::instance().waitIdle();
}

void ImageDecoder::shutdown() {
    DecoderThread::instance().stop();
}

bool ImageDecoder::workerRunning() {
    return DecoderThread::instance().running();
}

}  // namespace platform
