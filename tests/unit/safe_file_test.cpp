#include "persistence/safe_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

namespace {
using namespace std::string_literals;

TEST(ReadRegularFile, ReadsAFileWhole) {
    TempFolder folder;
    const std::string text = "a town\n\0with a zero byte"s;
    writeBytes(folder / "town.json", text);
    FileBytes bytes;
    ASSERT_TRUE(readRegularFile(folder / "town.json", text.size(), bytes));
    EXPECT_EQ(bytes.text(), text);
    writeBytes(folder / "empty.json", "");
    ASSERT_TRUE(readRegularFile(folder / "empty.json", 0, bytes));
    EXPECT_EQ(bytes.size, 0u);
}

TEST(ReadRegularFile, AFileThatHoldsMoreThanItsSizeSaidStopsAtTheBound) {
    // The files of /proc report no size and hold plenty, as a file growing while it is read would.
    FileBytes maps;
    ASSERT_TRUE(readRegularFile("/proc/self/maps", std::size_t{1} << 24, maps));
    ASSERT_GT(maps.size, 200u);
    FileBytes untouched;
    untouched.size = 7;
    EXPECT_FALSE(readRegularFile("/proc/self/maps", maps.size / 2, untouched));
    EXPECT_EQ(untouched.size, 7u) << "a failed read leaves what it was given alone";
}

}  // namespace
