/*
 * Turns PNG or JPEG bytes into premultiplied bitmaps and answers damaged, empty or oversized input
 * with a message. decodeFile() reads a file and passes it to decodeMemory(), which picks a decoder
 * by the leading bytes; both decoders unpack to straight RGBA and end in toPremultipliedArgb().
 * decodeFileAsync() sends the same decodeFile() through a single worker thread, which posts the
 * result to a game-thread queue. The worker's job list and flags share one mutex, which is not
 * held while a picture is decoded.
 */
#include "platform/ImageDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/MainThread.h"
#include "platform/Services.h"

namespace platform {

namespace {

ImageDecodeResult failure(std::string message) {
    return {nullptr, std::move(message)};
}

ImageDecodeResult tooLarge(const std::string& name, long w, long h, int maxWidth, int maxHeight) {
    return failure(name + ": picture is " + std::to_string(w) + " x " + std::to_string(h) +
                   ", larger than the limit of " + std::to_string(maxWidth) + " x " + std::to_string(maxHeight));
}

// Straight RGBA bytes -> premultiplied ARGB32, rounded as cairo expects.
std::shared_ptr<runtime::BitmapData> toPremultipliedArgb(const std::uint8_t* rgba, int w, int h) {
    auto bmp = std::make_shared<runtime::BitmapData>();
    bmp->width = w;
    bmp->height = h;
    // Widened before multiplying, so the product is not formed in int.
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    bmp->pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = rgba + i * 4;
        const uint32_t a = p[3];
        // Adding 127 rounds to the nearest step: colour 255 at alpha 128 gives (32640 + 127) / 255
        // = 128. No channel can end up above its alpha.
        auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
        bmp->pixels[i] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
    }
    return bmp;
}

// libpng's own reader: it checks every chunk and unpacks into rows of the size
// the header gives, so no file can make it allocate more than its pixels.
ImageDecodeResult decodePng(const std::uint8_t* data, std::size_t size, const std::string& name, int maxWidth,
                            int maxHeight) {
    png_image image{};
    // libpng refuses the structure unless its version is set and the rest is zeroed.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return failure(name + ": damaged PNG picture (" + image.message + ")");
    if (image.width == 0 || image.height == 0) {
        png_image_free(&image);
        return failure(name + ": picture has no pixels");
    }
    // The header's size is checked before the pixel buffer is allocated. Early returns from here
    // on must free what the begin call allocated; a successful finish call frees it itself.
    if (image.width > static_cast<png_uint_32>(maxWidth) || image.height > static_cast<png_uint_32>(maxHeight)) {
        png_image_free(&image);
        return tooLarge(name, image.width, image.height, maxWidth, maxHeight);
    }
    // Makes libpng convert palette, grey and other kinds to four 8-bit channels. It has to be set
    // before PNG_IMAGE_SIZE, which depends on it: 100 x 50 pixels then take 20000 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return failure(name + ": damaged PNG picture (" + image.message + ")");
    }
    return {toPremultipliedArgb(rgba.data(), static_cast<int>(image.width), static_cast<int>(image.height)), {}};
}

// libjpeg-turbo: a damaged stream (even one it could half show) is refused, and
// a progressive picture may not have more scans than a real one ever needs.
ImageDecodeResult decodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& name, int maxWidth,
                             int maxHeight) {
    // The deleter frees the decoder on every return, after the error text has been fetched from
    // it.
    std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder) return failure(name + ": cannot start the JPEG decoder");
    int w = 0, h = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3(decoder.get(), data, static_cast<unsigned long>(size), &w, &h, &subsampling,
                            &colourSpace) != 0)
        return failure(name + ": damaged JPEG picture (" + tjGetErrorStr2(decoder.get()) + ")");
    if (w <= 0 || h <= 0) return failure(name + ": picture has no pixels");
    if (w > maxWidth || h > maxHeight) return tooLarge(name, w, h, maxWidth, maxHeight);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // A pitch of 0 means rows without padding, as toPremultipliedArgb() expects. TJPF_RGBA fills
    // alpha with 255, which leaves colours as they are: (200 * 255 + 127) / 255 = 200.
    if (tjDecompress2(decoder.get(), data, static_cast<unsigned long>(size), rgba.data(), w, 0, h, TJPF_RGBA,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        return failure(name + ": damaged JPEG picture (" + tjGetErrorStr2(decoder.get()) + ")");
    return {toPremultipliedArgb(rgba.data(), w, h), {}};
}

}  // namespace

namespace {

// One background thread serves every asynchronous decode, in order, so a burst
// of catalogue icons never starts a burst of threads.
class DecoderThread {
public:
    struct Job {
        std::filesystem::path path;
        int maxWidth;
        int maxHeight;
        // Not owned: the queue must live until the job has posted its result or stop() has
        // returned.
        MainThreadQueue* queue;
        ImageDecoder::Callback onDone;
    };

    // Built on first use by any caller, but without a thread; only push() starts one.
    static DecoderThread& instance() {
        static DecoderThread t;
        return t;
    }

    // The job is added under the mutex that the worker's wait condition is checked under, so the
    // notification cannot fall between its check and its sleep.
    void push(Job job) {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
            if (!_thread.joinable()) _thread = std::thread([this] { run(); });
        }
        _wakeWorker.notify_one();
    }

    // On return the results have been posted, but their callbacks may not have run; the queue
    // still has to be drained for that.
    void waitIdle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
    }

    // Lets the picture being decoded post its result, drops the waiting ones
    // and joins the thread; the next push starts a new one.
    void stop() {
        // Declared outside the locked block, so the dropped callbacks are destroyed on the calling
        // thread after the mutex is released, and without being run.
        std::deque<Job> dropped;
        std::thread worker;
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            dropped.swap(_jobs);
            // Taking the thread out allows the join without the mutex, which the worker needs in
            // order to finish. It also leaves _thread not joinable, the state in which push()
            // starts a new one.
            worker = std::move(_thread);
        }
        _wakeWorker.notify_one();
        if (worker.joinable()) worker.join();
        std::lock_guard lock(_mutex);
        _stopping = false;
        // The dropped jobs may have been all that a waitIdle() caller was waiting for.
        _idle.notify_all();
    }

    bool running() {
        std::lock_guard lock(_mutex);
        return _thread.joinable();
    }

    // Destroying a std::thread that is still joinable would terminate the program.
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
            // Set under the same lock as the removal, so waitIdle() cannot see an empty list while
            // a picture is still in hand.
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

// The contents decide the format, whatever the file is called; `name` serves only the messages.
// Lengths are tested before the bytes are looked at, so a one-byte input falls through to the last
// message.
ImageDecodeResult ImageDecoder::decodeMemory(const std::uint8_t* data, std::size_t size, const std::string& name,
                                             int maxWidth, int maxHeight) {
    static constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size == 0) return failure(name + ": empty file");
    if (size > MAX_FILE_BYTES) return failure(name + ": file too large");
    if (size >= 8 && std::equal(PNG_SIGNATURE, PNG_SIGNATURE + 8, data))
        return decodePng(data, size, name, maxWidth, maxHeight);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return decodeJpeg(data, size, name, maxWidth, maxHeight);
    return failure(name + ": not a JPEG or PNG picture");
}

ImageDecodeResult ImageDecoder::decodeFile(const std::filesystem::path& path, int maxWidth, int maxHeight) {
    const std::string name = path.string();
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (ec) return failure(name + ": cannot read file (" + ec.message() + ")");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (fileSize > MAX_FILE_BYTES) {
        return failure(name + ": file of " + std::to_string(fileSize) + " bytes is larger than the limit of " +
                       std::to_string(MAX_FILE_BYTES));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return failure(name + ": cannot open file");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileSize));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a file that shrank after its size was taken; if it grew, only the first fileSize
    // bytes are used. An empty file passes here and is refused by decodeMemory().
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return failure(name + ": cannot read file");
    return decodeMemory(bytes.data(), bytes.size(), name, maxWidth, maxHeight);
}

// The queue is settled now, on the calling thread, not when the picture is done. Without one the
// callback is destroyed and never runs.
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

// Call it before the queues of waiting jobs are destroyed. Callbacks of pictures not yet begun
// will not run.
void ImageDecoder::shutdown() {
    DecoderThread::instance().stop();
}

// Tells whether the thread exists, not whether it is decoding: it stays true while idle, from the
// first job until shutdown().
bool ImageDecoder::workerRunning() {
    return DecoderThread::instance().running();
}

}  // namespace platform
