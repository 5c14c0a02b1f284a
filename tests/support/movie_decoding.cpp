/*
 * Decodes GIF and animated WebP bytes held in memory into a DecodedMovie: one full RGBA canvas per
 * frame, each frame's duration and the loop count, plus for GIF the global palette and each
 * frame's box. giflib reads the bytes through a callback over a string_view. WebP goes through
 * libwebp's animation decoder, which composes the canvases itself. decoded ends false when a
 * library call fails or a GIF frame is not one this program writes.
 */
#include "support/movie_decoding.h"

#include <gif_lib.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>

namespace {
// Carried to giflib as UserData; at is how many bytes have been handed over so far.
struct GifReading {
    std::string_view bytes;
    std::size_t at = 0;
};

// Hands giflib at most wanted bytes, fewer near the end and 0 once all are read, and advances at
// by the count given.
int readGif(GifFileType* gif, GifByteType* into, int wanted) {
    auto* const reading = static_cast<GifReading*>(gif->UserData);
    const std::size_t count = std::min(static_cast<std::size_t>(wanted), reading->bytes.size() - reading->at);
    std::memcpy(into, reading->bytes.data() + reading->at, count);
    reading->at += count;
    return static_cast<int>(count);
}

// Packs red into the low byte, then green, then blue: (1, 2, 3) gives 0x030201.
uint32_t rgbOf(const GifColorType& colour) {
    return colour.Red | static_cast<uint32_t>(colour.Green) << 8 | static_cast<uint32_t>(colour.Blue) << 16;
}

// The loop count of the NETSCAPE2.0 application extension among the blocks, or -1.
int loopsIn(const ExtensionBlock* blocks, int count) {
    // Stops one short of count because the loop count sits in the sub-block after the NETSCAPE2.0
    // one, little-endian in its bytes 1 and 2: {1, 5, 0} gives 5.
    for (int i = 0; i + 1 < count; ++i)
        if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
            std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0 && blocks[i + 1].ByteCount == 3)
            return blocks[i + 1].Bytes[1] | blocks[i + 1].Bytes[2] << 8;
    return -1;
}
}  // namespace

DecodedMovie decodeGif(std::string_view bytes) {
    DecodedMovie movie;
    GifReading reading{bytes};
    int error = 0;
    GifFileType* const gif = DGifOpen(&reading, readGif, &error);
    // A failed open leaves decoded false and nothing to close.
    if (gif == nullptr) return movie;
    if (DGifSlurp(gif) == GIF_OK && gif->SColorMap != nullptr) {
        movie.decoded = true;
        movie.width = gif->SWidth;
        movie.height = gif->SHeight;
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) movie.palette.push_back(rgbOf(gif->SColorMap->Colors[i]));
        // One canvas lives across all frames and starts fully transparent, so each frame is
        // painted over the screen the previous frames left.
        std::vector<uint8_t> canvas(static_cast<std::size_t>(movie.width) * movie.height * 4, 0);
        for (int i = 0; i < gif->ImageCount && movie.decoded; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            // Only the first image's extension blocks are searched for the loop count.
            if (i == 0) movie.loops = loopsIn(image.ExtensionBlocks, image.ExtensionBlockCount);
            GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
            DGifSavedExtensionToGCB(gif, i, &control);
            const GifImageDesc& box = image.ImageDesc;
            // A frame's own colour map, when it has one, is used instead of the global one.
            const ColorMapObject* const colours = box.ColorMap != nullptr ? box.ColorMap : gif->SColorMap;
            // Only "leave in place" is written; a box past the screen is no frame of this program's.
            movie.decoded = (control.DisposalMode == DISPOSE_DO_NOT || control.DisposalMode == DISPOSAL_UNSPECIFIED) &&
                            box.Left >= 0 && box.Top >= 0 && box.Left + box.Width <= movie.width &&
                            box.Top + box.Height <= movie.height;
            for (int y = 0; movie.decoded && y < box.Height; ++y)
                for (int x = 0; x < box.Width; ++x) {
                    const int index = image.RasterBits[y * box.Width + x];
                    // Transparent pixels keep whatever earlier frames painted there.
                    if (index == control.TransparentColor) continue;
                    if (index >= colours->ColorCount) movie.decoded = false;
                    const GifColorType colour = colours->Colors[index % colours->ColorCount];
                    uint8_t* const pixel =
                        canvas.data() + (static_cast<std::size_t>(box.Top + y) * movie.width + box.Left + x) * 4;
                    pixel[0] = colour.Red;
                    pixel[1] = colour.Green;
                    pixel[2] = colour.Blue;
                    pixel[3] = 255;
                }
            // A copy of the whole canvas as it stands after this frame.
            movie.frames.push_back(canvas);
            movie.durations.push_back(control.DelayTime);
            movie.boxes.push_back({box.Left, box.Top, box.Width, box.Height});
        }
    }
    DGifCloseFile(gif, &error);
    return movie;
}

DecodedMovie decodeWebp(std::string_view bytes) {
    DecodedMovie movie;
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return movie;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPAnimDecoder* const decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) return movie;
    WebPAnimInfo info;
    if (WebPAnimDecoderGetInfo(decoder, &info)) {
        movie.decoded = true;
        movie.width = static_cast<int>(info.canvas_width);
        movie.height = static_cast<int>(info.canvas_height);
        movie.loops = static_cast<int>(info.loop_count);
        int ended = 0;
        while (movie.decoded && WebPAnimDecoderHasMoreFrames(decoder)) {
            uint8_t* canvas = nullptr;
            int timestamp = 0;  // when the frame ends
            movie.decoded = WebPAnimDecoderGetNext(decoder, &canvas, &timestamp) != 0;
            if (!movie.decoded) break;
            // The decoder owns canvas and reuses it on the next call, so it is copied out here.
            movie.frames.emplace_back(canvas, canvas + static_cast<std::size_t>(movie.width) * movie.height * 4);
            // Timestamps are when each frame ends, so durations are differences: ends at 100 and
            // 250 give 100 and 150.
            movie.durations.push_back(timestamp - ended);
            ended = timestamp;
        }
        // Every frame the header counts must have come out.
        movie.decoded = movie.decoded && movie.frames.size() == info.frame_count;
    }
    WebPAnimDecoderDelete(decoder);
    return movie;
}
