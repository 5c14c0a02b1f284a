#include "movie/webp_movie.h"

#include <webp/encode.h>
#include <webp/mux.h>

namespace {
// Lossless at little effort: the least (0) makes files several times larger, and more than a little
// takes longer for little gain. One thread, so that the same frames always give the same bytes.
WebPConfig losslessConfig() {
    WebPConfig config;
    WebPConfigInit(&config);
    WebPConfigLosslessPreset(&config, 1);
    config.thread_level = 0;
    config.exact = 1;
    return config;
}
}  // namespace

WebpMovie::WebpMovie(int width, int height, std::vector<int> timestamps)
    : width_(width), height_(height), timestamps_(std::move(timestamps)) {
    WebPAnimEncoderOptions options;
    if (width <= 0 || height <= 0 || timestamps_.size() < 2 || !WebPAnimEncoderOptionsInit(&options)) {
        failed_ = true;
        return;
    }
    options.anim_params.loop_count = 0;  // for ever
    options.allow_mixed = 0;
    // Only the first frame is a key frame: every other stores what changed, as small as it gets.
    options.kmax = 0;
    encoder_ = WebPAnimEncoderNew(width, height, &options);
    failed_ = encoder_ == nullptr;
}

WebpMovie::~WebpMovie() {
    if (encoder_ != nullptr) WebPAnimEncoderDelete(encoder_);
}

bool WebpMovie::add(const uint8_t* rgba) {
    if (failed_ || added_ + 1 >= static_cast<int>(timestamps_.size())) return false;
    const WebPConfig config = losslessConfig();
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
        failed_ = true;
        return false;
    }
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    // RGBX: the alpha the drawing left is not the picture's; every pixel is opaque.
    failed_ = !WebPPictureImportRGBX(&picture, rgba, width_ * 4) ||
              !WebPAnimEncoderAdd(encoder_, &picture, timestamps_[static_cast<std::size_t>(added_)], &config);
    WebPPictureFree(&picture);
    ++added_;
    return !failed_;
}

std::string WebpMovie::finish() {
    if (failed_ || added_ + 1 != static_cast<int>(timestamps_.size())) return {};
    // The end's time gives the last frame its length.
    if (!WebPAnimEncoderAdd(encoder_, nullptr, timestamps_.back(), nullptr)) return {};
    WebPData data;
    WebPDataInit(&data);
    std::string bytes;
    if (WebPAnimEncoderAssemble(encoder_, &data))
        bytes.assign(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    return bytes;
}
