/*
 * Checks the render tool's strict parsers through gtest tables: decimal numbers, WxH pixel sizes,
 * single ops, comma-separated op lists and the full command line. Each row holds an input and its
 * expected result, with std::nullopt or valid=false marking a rejection, and SCOPED_TRACE names
 * the input of a failing row. The boundaries set in the number and size tables come back in the op
 * and argument tables, for example 4294967295 accepted and 4294967296 rejected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/render/render_args.h"
#include "tools/render/render_ops.h"
#include "tools/render/strict_number.h"

namespace tavik::render {
namespace {

// Only bare decimal digits pass, and a leading minus is allowed only in the signed parse: no plus
// sign, spaces, hex, exponent or double minus. Leading zeros are accepted ("007" is 7), and "-0"
// is a valid signed zero but not an unsigned value.
TEST(StrictNumber, AcceptsOnlyWholeInRangeDecimals) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> asUnsigned;
    std::optional<std::int32_t> asSigned;
  };
  // Each row gives the expected unsigned and signed result. The minimum is written as -2147483647
  // - 1 because 2147483648 alone does not fit an int before the minus is applied.
  const Case cases[] = {
      {"0", 0u, 0},
      {"007", 7u, 7},
      {"4294967295", 4294967295u, std::nullopt},
      {"4294967296", std::nullopt, std::nullopt},
      {"2147483647", 2147483647u, 2147483647},
      {"-2147483648", std::nullopt, -2147483647 - 1},
      {"-2147483649", std::nullopt, std::nullopt},
      {"-0", std::nullopt, 0},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"+5", std::nullopt, std::nullopt},
      {" 5", std::nullopt, std::nullopt},
      {"5 ", std::nullopt, std::nullopt},
      {"5x", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"--5", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseUint32(c.text), c.asUnsigned);
    EXPECT_EQ(ParseInt32(c.text), c.asSigned);
  }
}

// A size is two int32 sides joined by a lowercase x and nothing more. 2147483647 fits and
// 2147483648 does not; a minus sign, an uppercase X, a missing side, a third side or a space
// fails.
TEST(StrictNumber, PixelSizeIsTwoNonNegativeInt32Sides) {
  const std::pair<const char*, std::optional<PixelSize>> cases[] = {
      {"800x600", PixelSize{800, 600}},
      {"0x0", PixelSize{0, 0}},
      {"2147483647x1", PixelSize{2147483647, 1}},
      {"2147483648x1", std::nullopt},
      {"800X600", std::nullopt},
      {"800x", std::nullopt},
      {"x600", std::nullopt},
      {"-1x5", std::nullopt},
      {"1x2x3", std::nullopt},
      {"800 x600", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParsePixelSize(text), expected);
  }
}

TEST(RenderOps, ParsesEachOpAndRejectsMalformedOnes) {
  struct Case {
    const char* text;
    bool valid;
    // Rejected rows give only text and valid. For valid rows these defaults stand for the unused
    // fields: an unused command on paint and resize ops, and the default size on command ops.
    OpKind kind = OpKind::Paint;
    ViewCommand command = ViewCommand::PageFirst;  // what a Command op runs
    CommandArgument argument{};
    PixelSize size{};
  };
  using enum ViewCommand;
  const auto C = OpKind::Command;
  // Scroll ops take an unsigned code and an optional signed position that defaults to 0, so
  // "hscroll:3" gives Scroll(3, 0). A negative code or a position past 2147483647 is rejected. Op
  // names are case-sensitive and allow no trailing space.
  const Case cases[] = {
      {"first", true, C, PageFirst},
      {"prev", true, C, PagePrev},
      {"next", true, C, PageNext},
      {"last", true, C, PageLast},
      {"zoomin", true, C, ZoomIn},
      {"zoomout", true, C, ZoomOut},
      {"fit", true, C, FitToWindow},
      {"actual", true, C, ActualSize},
      {"width", true, C, FitWidth},
      {"read", true, C, ReadForward},
      {"readback", true, C, ReadBack},
      {"rotate:cw", true, C, TurnClockwise},
      {"rotate:ccw", true, C, TurnCounterClockwise},
      {"rotate:cw:all", true, C, TurnClockwiseFromHere},
      {"rotate:ccw:all", true, C, TurnCounterClockwiseFromHere},
      {"negative", true, C, Negative},
      {"reload", true, C, Reload},
      {"rotate", false},
      {"rotate:left", false},
      {"paint", true, OpKind::Paint},
      {"resize:640x480", true, OpKind::Resize, PageFirst, {}, {640, 480}},
      {"resize:0x0", true, OpKind::Resize, PageFirst, {}, {0, 0}},
      {"hscroll:3", true, C, ScrollHorz, CommandArgument::Scroll(3, 0)},
      {"vscroll:5:40000", true, C, ScrollVert, CommandArgument::Scroll(5, 40000)},
      {"vscroll:5:-7", true, C, ScrollVert, CommandArgument::Scroll(5, -7)},
      {"hscroll:4294967295:0", true, C, ScrollHorz, CommandArgument::Scroll(4294967295u, 0)},
      // page:N is 1-based; the command takes the zero-based index.
      {"page:1", true, C, SelectPage, CommandArgument::Page(0)},
      {"page:4294967295", true, C, SelectPage, CommandArgument::Page(4294967294u)},
      {"page", false},
      {"page:", false},
      {"page:0", false},
      {"page:-1", false},
      {"page:4294967296", false},
      {"page:2:1", false},
      {"Next", false},
      {"next ", false},
      {"paint:1", false},
      {"resize", false},
      {"resize:", false},
      {"resize:640", false},
      {"resize:-1x5", false},
      {"hscroll", false},
      {"hscroll:", false},
      {"hscroll:-1", false},
      {"hscroll:4294967296", false},
      {"vscroll:5:", false},
      {"vscroll:5:2147483648", false},
      {"vscroll:5:1:2", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto op = ParseOp(c.text);
    // A mismatch here ends the whole test at the first failing row, not just this row.
    ASSERT_EQ(op.has_value(), c.valid);
    if (!op) continue;
    EXPECT_EQ(op->kind, c.kind);
    // The op keeps its source text verbatim.
    EXPECT_EQ(op->text, c.text);
    // Size is compared for every valid op, so command and paint ops must leave it at its default.
    EXPECT_EQ(op->size, c.size);
    // Command and argument matter only for Command ops, so paint and resize rows stop here.
    if (c.kind != OpKind::Command) continue;
    EXPECT_EQ(op->command, c.command);
    // The argument is compared field by field: page for SelectPage, code and position for scrolls,
    // and the other fields at their defaults.
    EXPECT_EQ(op->argument.page, c.argument.page);
    EXPECT_EQ(op->argument.code, c.argument.code);
    EXPECT_EQ(op->argument.position, c.argument.position);
  }
}

// A list keeps both order and duplicates. One bad item, including an empty one left by a stray or
// doubled comma, rejects the whole list and leaves no ops at all. Only commas separate items, and
// an empty string is an empty list with no error.
TEST(RenderOps, ListKeepsOrderAndFailsWhole) {
  const OpListResult list = ParseOpList("next,zoomin,vscroll:5:10,next");
  ASSERT_TRUE(list.error.empty()) << list.error;
  ASSERT_EQ(list.ops.size(), 4u);
  EXPECT_EQ(list.ops[0].command, ViewCommand::PageNext);
  EXPECT_EQ(list.ops[2].text, "vscroll:5:10");
  EXPECT_EQ(list.ops[3].command, ViewCommand::PageNext);

  EXPECT_TRUE(ParseOpList("").ops.empty());
  EXPECT_TRUE(ParseOpList("").error.empty());
  for (const char* bad : {"next,,prev", "next,", ",next", "next,bogus", "next;prev"}) {
    SCOPED_TRACE(bad);
    const OpListResult result = ParseOpList(bad);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(result.ops.empty());
  }
  // The error names the offending item.
  EXPECT_NE(ParseOpList("next,bogus").error.find("bogus"), std::string::npos);
}

// Options may come before or after the file. Each takes its value either as the next word or after
// an equals sign, and "-" is kept as a path.
TEST(RenderArgs, ReadsEveryOptionInAnyOrder) {
  const ArgsResult r = ParseArgs({"--png", "out.png", "--client", "640x480", "page.tif",
                                  "--bars=9x11", "--do", "next,paint", "--state", "-"});
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(r.options.file, "page.tif");
  EXPECT_EQ(r.options.client, (PixelSize{640, 480}));
  EXPECT_EQ(r.options.bars, (PixelSize{9, 11}));
  ASSERT_EQ(r.options.ops.size(), 2u);
  EXPECT_EQ(r.options.ops[1].kind, OpKind::Paint);
  EXPECT_EQ(r.options.statePath, "-");
  EXPECT_EQ(r.options.pngPath, "out.png");

  // With only a file given, the client is 800x600, the bars are 17x17, there are no ops, and
  // neither output path is set.
  const ArgsResult defaults = ParseArgs({"page.tif"});
  ASSERT_TRUE(defaults.error.empty());
  EXPECT_EQ(defaults.options.client, (PixelSize{800, 600}));
  EXPECT_EQ(defaults.options.bars, (PixelSize{17, 17}));
  EXPECT_TRUE(defaults.options.ops.empty());
  EXPECT_FALSE(defaults.options.statePath);
  EXPECT_FALSE(defaults.options.pngPath);

  // After "--" everything is a file name, even one that looks like an option.
  const ArgsResult dashed = ParseArgs({"--", "--client"});
  ASSERT_TRUE(dashed.error.empty()) << dashed.error;
  EXPECT_EQ(dashed.options.file, "--client");

  EXPECT_TRUE(ParseArgs({"--help"}).options.help);
}

// Every rejection must come with a reason. The cases cover: no file, two files, an empty file
// name, a missing or malformed value, and sizes the tool refuses even when each side fits an int32
// (20000x20000). They also cover a bad op list, an empty path, a repeated option and unknown
// options.
TEST(RenderArgs, RejectsBadUsageWithAReason) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"a.tif", "b.tif"},
      {""},
      {"--client"},
      {"--client", "800", "a.tif"},
      {"--client", "800x600x1", "a.tif"},
      {"--client", "99999999999x600", "a.tif"},
      {"--client", "70000x10", "a.tif"},
      {"--client", "20000x20000", "a.tif"},
      {"--bars", "17", "a.tif"},
      {"--bars", "70000x17", "a.tif"},
      {"--do", "next,,prev", "a.tif"},
      {"--do", "jump", "a.tif"},
      {"--state", "", "a.tif"},
      {"--png=", "a.tif"},
      {"--client", "10x10", "--client", "20x20", "a.tif"},
      {"--zoom", "a.tif"},
      {"-x", "a.tif"},
  };
  for (const auto& args : cases) {
    std::string joined;
    // Brackets make empty words visible in the trace, so {""} shows as [].
    for (const auto& a : args) joined += "[" + a + "]";
    SCOPED_TRACE(joined);
    const ArgsResult r = ParseArgs(args);
    EXPECT_FALSE(r.error.empty());
    // The reason must fit on a single line.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace tavik::render
