// The clipboard's reader against real holders of the X clipboard on the test's X server: programs of
// this test on connections of their own, answering as the kinds of holder do (whole, in parts, as
// Latin-1, never, or breaking off). Time is handed to the reader, so that its patience is tested
// without waiting for it.
#include "app/shell/clipboard_reader.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace {
using Clock = ClipboardReader::Clock;
using Kind = ClipboardAnswerKind;

// How a holder answers.
enum class Holding {
    Whole,       // the text in one property, as UTF8_STRING
    Latin1Only,  // refuses UTF8_STRING, hands the text over as STRING
    NoText,      // refuses every kind of text
    InParts,     // INCR, in parts of partSize bytes
    Silent,      // never answers
};

// A program holding the clipboard, on a connection of its own.
class Holder {
public:
    Holder(Holding how, std::string text) : holding(how), text_(std::move(text)) {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        incr_ = XInternAtom(display_, "INCR", False);
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        XSync(display_, False);
    }
    ~Holder() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool owns() const { return display_ != nullptr && XGetSelectionOwner(display_, clipboard_) == window_; }

    std::size_t partSize = 64 * 1024;
    long announced = -1;      // the size INCR announces; the text's own by default
    int partsBeforeQuit = -1;  // after so many parts the holder hands over no more (a broken transfer)
    int partsSent = 0;
    int partsAsked = 0;        // how often the requestor asked for the next part by deleting the last
    bool endSent = false;
    Holding holding;

    // A silent holder's last request, answered now as the holder now holds.
    void answerLate() { answer(held_); }

    // Answers what was asked since the last call.
    void serve() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == SelectionRequest) answer(event.xselectionrequest);
            if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete && inParts_ &&
                event.xproperty.window == requestor_ && event.xproperty.atom == property_)
                sendPart();
        }
    }
    int fd() const { return ConnectionNumber(display_); }

private:
    void answer(const XSelectionRequestEvent& request) {
        if (holding == Holding::Silent) {
            held_ = request;
            return;
        }
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        const bool utf8 = request.target == utf8_;
        const bool latin1 = request.target == XA_STRING;
        const bool gives = holding == Holding::Latin1Only ? latin1 : holding != Holding::NoText && utf8;
        if (gives && holding == Holding::InParts) {
            requestor_ = request.requestor;
            property_ = request.property;
            inParts_ = true;
            // The parts go as the requestor deletes the property: its changes are watched.
            XSelectInput(display_, requestor_, PropertyChangeMask);
            const long size = announced >= 0 ? announced : static_cast<long>(text_.size());
            XChangeProperty(display_, requestor_, property_, incr_, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            reply.xselection.property = property_;
        } else if (gives) {
            // In pieces that each fit one request; the property grows with each.
            constexpr std::size_t Piece = 8 << 20;
            for (std::size_t from = 0; from == 0 || from < text_.size(); from += Piece)
                XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                                from == 0 ? PropModeReplace : PropModeAppend,
                                reinterpret_cast<const unsigned char*>(text_.data() + from),
                                static_cast<int>(std::min(Piece, text_.size() - from)));
            reply.xselection.property = request.property;
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    void sendPart() {
        ++partsAsked;
        if (endSent || partsSent == partsBeforeQuit) return;
        const std::size_t from = std::min(text_.size(), static_cast<std::size_t>(partsSent) * partSize);
        const std::size_t size = std::min(partSize, text_.size() - from);
        // An empty part ends the text.
        endSent = size == 0;
        if (size > 0) ++partsSent;
        XChangeProperty(display_, requestor_, property_, utf8_, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data() + from), static_cast<int>(size));
        XFlush(display_);
    }

    std::string text_;
    XSelectionRequestEvent held_{};
    Display* display_ = nullptr;
    Window window_ = None;
    Atom clipboard_ = None, utf8_ = None, incr_ = None;
    bool inParts_ = false;
    Window requestor_ = None;
    Atom property_ = None;
};

// A holder answering a reader that has given up writes to a window that is gone: the X server says
// so, and Xlib's default would end the test.
int ignoreError(Display*, XErrorEvent*) { return 0; }

class ClipboardReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* const display = std::getenv("DISPLAY");
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(reader.connect(display));
        previousHandler = XSetErrorHandler(ignoreError);
    }
    void TearDown() override { XSetErrorHandler(previousHandler); }

    // Polls the reader, the holder answering meanwhile, at the time given, until the reader answers or
    // until `until` says to stop looking; a minute of real time at most, only so that a fault cannot
    // hang the test.
    template <typename Until>
    std::optional<ClipboardAnswer> readAt(Clock::time_point now, Holder* holder, Until until) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < end) {
            if (holder != nullptr) holder->serve();
            if (std::optional<ClipboardAnswer> answer = reader.poll(now)) return answer;
            if (until()) return std::nullopt;
            pollfd fds[2] = {{ConnectionNumber(static_cast<Display*>(reader.display())), POLLIN, 0},
                             {holder != nullptr ? holder->fd() : -1, POLLIN, 0}};
            ::poll(fds, 2, 10);
        }
        ADD_FAILURE() << "no answer within a minute";
        return std::nullopt;
    }
    std::optional<ClipboardAnswer> read(Holder* holder) {
        const Clock::time_point now = Clock::now();
        reader.start(now);
        return readAt(now, holder, [] { return false; });
    }

    ClipboardReader reader;
    XErrorHandler previousHandler = nullptr;
};

std::string textOf(std::size_t size) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; i += 97) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST_F(ClipboardReaderTest, TextIsTakenWholeHoweverItIsHandedOver) {
    struct Case {
        const char* name;
        Holding holding;
        std::string text;
        std::string expected;
        std::size_t partSize = 64 * 1024;
    };
    const std::string large = textOf(3'000'000);
    const Case cases[] = {
        {"UTF-8 whole", Holding::Whole, "{\"rows\": 1} \xC3\xA9", "{\"rows\": 1} \xC3\xA9"},
        {"Latin-1, made UTF-8", Holding::Latin1Only, "caf\xE9", "caf\xC3\xA9"},
        {"three megabytes whole", Holding::Whole, large, large},
        {"three megabytes in parts", Holding::InParts, large, large},
        {"in parts of one byte", Holding::InParts, "parts", "parts", 1},
        {"in parts, nothing", Holding::InParts, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holder holder(c.holding, c.text);
        ASSERT_TRUE(holder.owns());
        holder.partSize = c.partSize;
        const std::optional<ClipboardAnswer> answer = read(&holder);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->kind, Kind::Text);
        EXPECT_TRUE(answer->text == c.expected) << answer->text.size() << " bytes, not " << c.expected.size();
        EXPECT_FALSE(reader.reading());
    }
}

TEST_F(ClipboardReaderTest, NoHolderOrNoTextIsNoText) {
    {
        // Nobody holds the clipboard once its holder has gone.
        Holder gone(Holding::Whole, "x");
    }
    EXPECT_EQ(read(nullptr), ClipboardAnswer{});
    Holder holder(Holding::NoText, "x");
    EXPECT_EQ(read(&holder), ClipboardAnswer{});
}

TEST_F(ClipboardReaderTest, AHolderThatNeverAnswersOrBreaksOffFailsOnceItsPatienceIsOut) {
    for (const bool breaksOff : {false, true}) {
        SCOPED_TRACE(breaksOff ? "breaks off after two parts" : "never answers");
        Holder holder(breaksOff ? Holding::InParts : Holding::Silent, textOf(100'000));
        holder.partSize = 1000;
        holder.partsBeforeQuit = 2;
        const Clock::time_point start = Clock::now();
        reader.start(start);
        // The transfer begins at the start; each part renews the patience, and the last part comes as
        // the first patience nearly runs out.
        EXPECT_EQ(readAt(start, &holder, [&] { return !breaksOff || holder.partsAsked >= 1; }), std::nullopt);
        const Clock::time_point later = start + ClipboardReader::Patience - std::chrono::milliseconds(1);
        EXPECT_EQ(readAt(later, &holder, [&] { return !breaksOff || holder.partsAsked == 3; }), std::nullopt);
        const Clock::time_point lastNews = breaksOff ? later : start;
        EXPECT_EQ(reader.poll(lastNews + ClipboardReader::Patience - std::chrono::milliseconds(1)), std::nullopt);
        EXPECT_TRUE(reader.reading());
        EXPECT_EQ(reader.poll(lastNews + ClipboardReader::Patience), (ClipboardAnswer{Kind::Failed, {}}));
        EXPECT_FALSE(reader.reading());
        EXPECT_TRUE(holder.owns()) << "the reader never takes the clipboard over";
    }
}

TEST_F(ClipboardReaderTest, ATextPastTheLimitIsTooLargeWhicheverWayItComes) {
    // A limit of a megabyte stands for the program's, so that the texts stay small.
    constexpr std::size_t Limit = std::size_t{1} << 20;
    reader = ClipboardReader(Limit);
    ASSERT_TRUE(reader.connect(std::getenv("DISPLAY")));
    constexpr std::size_t Part = 64 * 1024;
    const std::string tooLarge = textOf(Limit + 3 * Part);
    struct Case {
        const char* name;
        Holding holding;
        std::string text;
        long announced;
        int partsTaken;  // the part that ran past the limit is the last one asked for
    };
    const Case cases[] = {
        {"whole", Holding::Whole, tooLarge, -1, 0},
        {"in parts, announced too large", Holding::InParts, "x", static_cast<long>(Limit) + 1, 0},
        {"in parts, announced small", Holding::InParts, tooLarge, 1000, static_cast<int>(Limit / Part) + 1},
        {"Latin-1, too large once made UTF-8", Holding::Latin1Only, std::string(Limit / 2 + 1, '\xE9'), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holder holder(c.holding, c.text);
        holder.partSize = Part;
        holder.announced = c.announced;
        EXPECT_EQ(read(&holder), (ClipboardAnswer{Kind::TooLarge, {}}));
        EXPECT_EQ(holder.partsSent, c.partsTaken);
    }
    // Exactly at the limit, the text is taken, whole or in parts.
    for (const Holding holding : {Holding::Whole, Holding::InParts}) {
        Holder holder(holding, textOf(Limit));
        holder.partSize = Part;
        const std::optional<ClipboardAnswer> answer = read(&holder);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->kind, Kind::Text);
        EXPECT_EQ(answer->text.size(), Limit);
    }
}

TEST_F(ClipboardReaderTest, OneReadAtATimeAndAnAnswerAfterTheReadFailedLandsNowhere) {
    Holder holder(Holding::Silent, "late");
    const Clock::time_point start = Clock::now();
    reader.start(start);
    reader.start(start);  // under way: not started again
    EXPECT_EQ(readAt(start + ClipboardReader::Patience, &holder, [] { return false; }),
              (ClipboardAnswer{Kind::Failed, {}}));
    holder.holding = Holding::Whole;
    holder.answerLate();
    EXPECT_EQ(readAt(Clock::now(), &holder, [] { return true; }), std::nullopt) << "no read, no answer";
    EXPECT_EQ(read(&holder), (ClipboardAnswer{Kind::Text, "late"})) << "the next read is answered by itself";
}

TEST(ClipboardReaderWithoutX, AWindowOnAnotherSystemHasNoTextAndAnUnreachableDisplayFails) {
    ClipboardReader noX;
    EXPECT_TRUE(noX.connect(""));
    noX.start(Clock::now());
    EXPECT_EQ(noX.poll(Clock::now()), ClipboardAnswer{});
    ClipboardReader unreachable;
    EXPECT_FALSE(unreachable.connect(":4242"));
    unreachable.start(Clock::now());
    EXPECT_EQ(unreachable.poll(Clock::now()), (ClipboardAnswer{Kind::Failed, {}}));
    EXPECT_EQ(unreachable.poll(Clock::now()), std::nullopt);
}
}  // namespace
