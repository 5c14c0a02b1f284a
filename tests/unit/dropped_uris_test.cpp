// The URI list of a drop, read as file URIs are (RFC 8089): which lines name local files, and why the
// others name none.
#include "app/shell/dropped_uris.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Each case goes to readDroppedUris as a one-line list ending in CRLF, and the second argument is
// the name the host part is matched against. A case expects one of two results: exactly one file
// path and no refusals, or no files and exactly one refusal that pairs the URI as written with its
// reason.
TEST(DroppedUris, FileUrisNameLocalFilesAndEverythingElseIsRefusedWithWhy) {
    struct Case {
        const char* uri;
        std::string file;  // empty when refused
        // Left empty by the cases that name a file, because the reason is compared only when file
        // is empty.
        const char* why = "";
    };
    const Case cases[] = {
        {"file:///home/ann/towns/harbour.json", "/home/ann/towns/harbour.json"},
        {"file://localhost/home/ann/a.json", "/home/ann/a.json"},
        {"FILE://LocalHost/a.json", "/a.json"},
        {"file://brindle-box/srv/a.json", "/srv/a.json"},  // this computer's own name
        {"file:/home/ann/a.json", "/home/ann/a.json"},
        {"file:///home/ann/my%20town%C3%A9.json", "/home/ann/my town\xC3\xA9.json"},
        {"file:///a%2fb%25.json", "/a/b%.json"},
        {"file:///odd?name.json", "/odd?name.json"},
        {"file:////server/share/a.json", "//server/share/a.json"},
        {"file:///dir/a%00.json", "", "holds a NUL, which no file name can"},
        {"file:a.json", "", "names no file by its full path"},
        {"file://", "", "names no file by its full path"},
        {"file://localhost", "", "names no file by its full path"},
        {"file://elsewhere/a.json", "", "is a file on another computer"},
        {"http://x/a.json", "", "is not a file"},
        {"https://x/file:///a.json", "", "is not a file"},
        {"/home/ann/a.json", "", "is not a file"},
        {"a.json", "", "is not a file"},
        {"1file:///a.json", "", "is not a file"},
        {"file:///a%2.json", "", "is not a well-formed file URI"},
        {"file:///a%zz.json", "", "is not a well-formed file URI"},
        {"file:///a.json%", "", "is not a well-formed file URI"},
        {"file:///a.json#part", "", "is not a well-formed file URI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        // The appended CRLF sends every case through the line-end handling as well. Without the
        // host argument, the case whose host is that name would be refused like any other remote
        // host.
        const DroppedUris dropped = readDroppedUris(std::string(c.uri) + "\r\n", "brindle-box");
        if (c.file.empty()) {
            EXPECT_TRUE(dropped.files.empty());
            // The refusal keeps the URI text exactly as it came, so the expected pair is built
            // from c.uri itself.
            EXPECT_EQ(dropped.refused, (std::vector<RefusedDrop>{{c.uri, c.why}}));
        } else {
            EXPECT_EQ(dropped.files, std::vector<std::string>{c.file});
            EXPECT_TRUE(dropped.refused.empty());
        }
    }
}

// One list mixes every kind of line end, a comment line, an empty line, padding and a last line
// with no end. Only the http line is refused; the other lines are kept or skipped.
TEST(DroppedUris, AListKeepsItsOrderAndLeavesOutCommentsAndEmptyLines) {
    const std::string list =
        "# from a file manager\r\n"
        "file:///a.json\r\n"
        "\r\n"
        "http://x/b.json\r\n"
        "file:///c.json\n"          // LF alone
        "  file:///d%20e.json \r"   // spaces around, CR alone
        "file:///f.json";           // no line end at the end
    // An empty name is passed for this machine, and the last check below shows that such a name
    // matches no host.
    const DroppedUris dropped = readDroppedUris(list, "");
    // The kept files come out in list order. The padded line is trimmed before its %20 is decoded,
    // and the line with no line end is still read.
    EXPECT_EQ(dropped.files, (std::vector<std::string>{"/a.json", "/c.json", "/d e.json", "/f.json"}));
    // The comment line and the empty line give neither a file nor a refusal, so the one refusal is
    // the http line.
    EXPECT_EQ(dropped.refused, (std::vector<RefusedDrop>{{"http://x/b.json", "is not a file"}}));
    // An empty list yields no files and needs no line at all.
    EXPECT_TRUE(readDroppedUris("", "").files.empty());
    EXPECT_EQ(readDroppedUris("file://host/a.json", "").refused.size(), 1u) << "no name of its own matches every host";
}
}  // namespace
