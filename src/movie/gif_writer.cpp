#include "movie/gif_writer.h"

#include <gif_lib.h>

#include <memory>

namespace {
// giflib's colour map of the colours, padded to the power of two it must have, at least big enough to
// hold one index past the colours (kept for transparency); null when giflib could not make one.
struct ColourMapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, ColourMapDeleter>;

ColourMap colourMapOf(const std::vector<Rgb>& colours) {
    int size = 2;
    while (size < static_cast<int>(colours.size()) + 1 && size < 256) size *= 2;
    std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colours.size() && i < entries.size(); ++i)
        entries[i] = {redOf(colours[i]), greenOf(colours[i]), blueOf(colours[i])};
    return ColourMap(GifMakeMapObject(size, entries.data()));
}
}  // namespace

GifWriter::GifWriter(int width, int height, const std::vector<Rgb>& palette) {
    int error = 0;
    gif_ = EGifOpen(this, &GifWriter::put, &error);
    const ColourMap map = colourMapOf(palette);
    if (gif_ == nullptr || map == nullptr) {
        failed_ = true;
        return;
    }
    EGifSetGifVersion(gif_, true);
    // Loops for ever: the application extension browsers read for it.
    const unsigned char loop[3] = {1, 0, 0};
    failed_ = EGifPutScreenDesc(gif_, width, height, 8, 0, map.get()) != GIF_OK ||
              EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
              EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") != GIF_OK ||
              EGifPutExtensionBlock(gif_, 3, loop) != GIF_OK ||
              EGifPutExtensionTrailer(gif_) != GIF_OK;
}

GifWriter::~GifWriter() {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

int GifWriter::put(GifFileType* gif, const unsigned char* bytes, int length) {
    auto* const writer = static_cast<GifWriter*>(gif->UserData);
    writer->bytes_.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    return length;
}

bool GifWriter::addFrame(const PixelBox& box, std::vector<uint8_t>& indices, int delay, int transparent,
                         const std::vector<Rgb>& ownColours) {
    const auto width = static_cast<std::size_t>(box.right - box.left);
    const auto height = static_cast<std::size_t>(box.bottom - box.top);
    if (failed_ || box.isEmpty() || indices.size() != width * height) {
        failed_ = true;
        return false;
    }
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, transparent};
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    const ColourMap own = ownColours.empty() ? ColourMap() : colourMapOf(ownColours);
    // giflib 5.2 forgets, without freeing it, the copy it keeps of a frame's own palette when the next
    // frame has none: it is freed here first.
    if (own == nullptr && gif_->Image.ColorMap != nullptr) {
        GifFreeMapObject(gif_->Image.ColorMap);
        gif_->Image.ColorMap = nullptr;
    }
    failed_ = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK ||
              (!ownColours.empty() && own == nullptr) ||
              EGifPutImageDesc(gif_, box.left, box.top, box.right - box.left, box.bottom - box.top, false, own.get()) !=
                  GIF_OK;
    for (std::size_t row = 0; !failed_ && row < height; ++row)
        failed_ = EGifPutLine(gif_, indices.data() + row * width, box.right - box.left) != GIF_OK;
    return !failed_;
}

std::string GifWriter::finish() {
    if (gif_ == nullptr) return {};
    const bool closed = EGifCloseFile(gif_, nullptr) == GIF_OK;
    gif_ = nullptr;
    if (failed_ || !closed) return {};
    return std::move(bytes_);
}
