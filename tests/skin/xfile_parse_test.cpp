#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "sample/sample_x.hpp"
#include "skin/char.hpp"
#include "skin/library.hpp"
#include "skin/xfile.hpp"
#include "support/client_root.hpp"
#include "support/peak_heap.hpp"
#include "support/result.hpp"

namespace vanto::skin {
namespace xfile_parse_test {

using sample::XBinaryWriter;
using test::error_of;

std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

std::vector<std::uint8_t> text_file(std::string_view body) {
    auto f = sample::x_header("txt ");
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

// Collects warning lines for one test.
struct LogCapture {
    log::Filter saved = log::current_filter();
    std::vector<std::string> lines;
    LogCapture() {
        log::install(log::parse_filter("warn", log::Level::warn), log::ColourStyle::never);
        log::set_sink([this](log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        log::set_sink({});
        log::install(saved, log::ColourStyle::never);
    }
    bool saw(std::string_view text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(XHeader, BareHeadersGiveEmptyLists) {
    for (const char* format : {"txt ", "bin "}) {
        auto r = parse_x_file(sample::x_header(format, "zz9!"));
        ASSERT_TRUE(r) << format << error_of(r);
        EXPECT_TRUE(r->empty());
    }
}

TEST(XHeader, RejectsWhatIsNotAnXFile) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    auto tab = sample::x_header("txt ");
    tab[11] = '\t';
    auto short_file = sample::x_header("txt ");
    short_file.pop_back();
    auto magic = sample::x_header("txt ");
    magic[0] = 'X';
    const Case cases[] = {
        {sample::x_header("TXT "), "x format TXT "},
        {tab, "x format txt\t"},
        {short_file, "not a DirectX file"},
        {magic, "not a DirectX file"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(parse_x_file(c.bytes)), c.error);
}

TEST(XHeader, FloatSizeSelectsEightByteFloatLists) {
    XBinaryWriter w64("0064");
    const double d[] = {1.5, -2.25};
    w64.begin("Vec").doubles(d).close();
    auto r = parse_x_file(w64.bytes());
    ASSERT_TRUE(r) << error_of(r);
    ASSERT_EQ((*r)[0].values.size(), 2u);
    EXPECT_EQ((*r)[0].values[1].as_float(), -2.25f);

    XBinaryWriter w32("0065");
    const float f[] = {1.5f, -2.25f};
    w32.begin("Vec").floats(f).close();
    auto r32 = parse_x_file(w32.bytes());
    ASSERT_TRUE(r32) << error_of(r32);
    ASSERT_EQ((*r32)[0].values.size(), 2u);
    EXPECT_EQ((*r32)[0].values[0].as_float(), 1.5f);
}

TEST(XBinary, TopLevelTokens) {
    XBinaryWriter integer_first;
    integer_first.integer(7);
    EXPECT_EQ(error_of(parse_x_file(integer_first.bytes())), "x: unexpected top level token 3 at 16");

    XBinaryWriter stray;
    stray.begin("A").integer(1).close();
    auto stray_bytes = stray.bytes();
    stray_bytes.push_back(0x7F);
    auto r = parse_x_file(stray_bytes);
    ASSERT_TRUE(r) << error_of(r);
    EXPECT_EQ(r->size(), 1u);

    XBinaryWriter zero;
    zero.begin("A").close().token(0).token(3).token(99);
    auto z = parse_x_file(zero.bytes());
    ASSERT_TRUE(z) << error_of(z);
    EXPECT_EQ(z->size(), 1u);
}

TEST(XBinary, UnclosedTemplateIsEof) {
    XBinaryWriter w;
    w.token(31).name("Header").open().guid().integer(1).name("WORD");
    EXPECT_EQ(error_of(parse_x_file(w.bytes())), "x eof");

    XBinaryWriter closed;
    closed.token(31).name("Header").open().guid().name("WORD").token(40).close().begin("Header").integer(2).close();
    auto r = parse_x_file(closed.bytes());
    ASSERT_TRUE(r) << error_of(r);
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ((*r)[0].values, std::vector{XValue::integer(2)});
}

TEST(XBinary, ObjectMembersNamesReferencesAndCuts) {
    XBinaryWriter w;
    const std::uint32_t ints[] = {4, 5};
    w.name("Frame").guid().open();
    w.string("s\xE9").integers(ints).open().name("A").guid().name("Mat01").close();
    w.begin("Child").close().open().guid().close().close();
    auto r = parse_x_file(w.bytes());
    ASSERT_TRUE(r) << error_of(r);
    const XDataObject& f = (*r)[0];
    EXPECT_EQ(f.type_name, "Frame");
    EXPECT_EQ(f.name, "");
    EXPECT_EQ(f.strings, std::vector<std::string>{"s\u00E9"});
    EXPECT_EQ(f.values.size(), 2u);
    EXPECT_EQ(f.references, (std::vector<std::string>{"Mat01", ""}));
    ASSERT_EQ(f.children.size(), 1u);
    const std::vector<XOrderEntry> order{{XOrderKind::reference, 0}, {XOrderKind::child, 0}, {XOrderKind::reference, 1}};
    EXPECT_EQ(f.order, order);

    // Cut after the last complete member: the object is kept as read.
    XBinaryWriter cut;
    cut.begin("Mesh", "m").integer(8).integer(9);
    auto c = parse_x_file(cut.bytes());
    ASSERT_TRUE(c) << error_of(c);
    EXPECT_EQ((*c)[0].values.size(), 2u);
    EXPECT_EQ((*c)[0].name, "m");

    // A string whose terminator token is missing at the end.
    XBinaryWriter no_term;
    no_term.begin("A").string("abc");
    auto bytes = no_term.bytes();
    bytes.resize(bytes.size() - 2);
    EXPECT_EQ(error_of(parse_x_file(bytes)), "x eof");

    // A list count larger than the bytes present.
    XBinaryWriter big;
    big.begin("A").token(6).raw(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_EQ(error_of(parse_x_file(big.bytes())), "x eof");

    XBinaryWriter no_brace;
    no_brace.name("Frame").name("n").integer(1);
    EXPECT_EQ(error_of(parse_x_file(no_brace.bytes())), "x: '{' expected after Frame (got 3 at 34)");
}

TEST(XText, NumbersWordsStringsAndReferences) {
    auto r = parse_x_file(text_file(
        "template Header { <3D82AB43-62DA-11cf-AB39-0020AF71E433> WORD major; }\n"
        "# comment { \n// another {\n"
        "Thing name1 { 1.5; 2e3, -0.25; 12; +7; -1; \"q\xE9\"; { Mat01 } {} Frame Root { Frame { } } }"));
    ASSERT_TRUE(r) << error_of(r);
    ASSERT_EQ(r->size(), 1u);
    const XDataObject& t = (*r)[0];
    EXPECT_EQ(t.name, "name1");
    const std::vector<XValue> values{XValue::real(1.5f), XValue::real(2000.0f), XValue::real(-0.25f),
                                     XValue::integer(12), XValue::integer(7), XValue::real(-1.0f)};
    EXPECT_EQ(t.values, values);
    EXPECT_EQ(t.strings, std::vector<std::string>{"q\u00E9"});
    EXPECT_EQ(t.references, (std::vector<std::string>{"Mat01", ""}));
    ASSERT_EQ(t.children.size(), 1u);
    EXPECT_EQ(t.children[0].name, "Root");
    ASSERT_EQ(t.children[0].children.size(), 1u);
    EXPECT_EQ(t.children[0].children[0].name, "");
    EXPECT_EQ(t.children[0].children[0].type_name, "Frame");
}

TEST(XText, NumberTokensThatDoNotParse) {
    const std::vector<XToken> tokens{{XTokenKind::open_brace, {}},   {XTokenKind::number, "1x"},
                                     {XTokenKind::number, "-"},      {XTokenKind::number, "1.2.3"},
                                     {XTokenKind::close_brace, {}}};
    std::size_t pos = 0;
    auto r = parse_x_text_object(tokens, pos, "T");
    ASSERT_TRUE(r) << error_of(r);
    EXPECT_EQ(r->values, (std::vector{XValue::real(0.0f), XValue::real(0.0f), XValue::real(0.0f)}));
    EXPECT_EQ(pos, tokens.size());
}

TEST(XText, TokenizerSplits) {
    const auto split = tokenize_x_text(bytes_of("12abc abc12 -1.5e+3 a/b x1#y <guid"));
    ASSERT_TRUE(split) << error_of(split);
    const std::vector<XToken>& tokens = *split;
    ASSERT_EQ(tokens.size(), 7u);
    EXPECT_EQ(tokens[0].kind, XTokenKind::number);
    EXPECT_EQ(tokens[0].text, "12");
    EXPECT_EQ(tokens[1].text, "abc");
    EXPECT_EQ(tokens[2].text, "abc12");
    EXPECT_EQ(tokens[3].text, "-1.5e+3");
    EXPECT_EQ(tokens[4].text, "a/b");
    EXPECT_EQ(tokens[5].text, "x1#y");
    EXPECT_EQ(tokens[6].kind, XTokenKind::guid);
}

// A damaged mesh file in a client root, loaded as the model library loads it:
// it fails with `line` logged while the heap grows by less than 64 MiB.
void load_fails_within_64_mib(const std::string& name, const std::vector<std::uint8_t>& bytes,
                              const std::string& line) {
    test::ClientRoot root;
    root.write("data/skin/" + name, bytes);
    root.make_folder("data/skeleton");
    ModelLibrary library = index_skin_folders(root.path(), data::DataKeys{});
    log::Capture capture(log::Level::warn);
    test::PeakHeapScope heap;
    EXPECT_EQ(load_mesh_set(library, name), nullptr);
    if (test::PeakHeapScope::available()) {
        EXPECT_LT(heap.peak_growth(), 64u << 20);
    }
    EXPECT_TRUE(capture.contains(line)) << testing::PrintToString(capture.lines());
}

// A word, a string or a number is read up to the bound and refused past it,
// at the byte where it starts (counted from the file's start).
TEST(XText, TokensLongerThanTheBoundAreRefusedWhereTheyStart) {
    struct Case {
        const char* what;
        std::string text;  // the token, whose length is the bound plus `over`
        std::size_t quotes;
    };
    const std::string word(kMaxXTextToken, 'w');
    const std::string digits(kMaxXTextToken, '7');
    const Case cases[] = {
        {"word", word, 0},
        {"number", digits, 0},
        {"string", word, 2},
    };
    for (const Case& c : cases) {
        for (const std::size_t over : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.what << " over by " << over);
            std::string token = c.text + std::string(over, c.text.back());
            if (c.quotes) token = '"' + token + '"';
            // The word is a child's type name, the number a value, the string a string.
            const std::string body = "Mesh m {\n " + token + " {} }";
            auto r = parse_x_file(text_file(body));
            if (over == 0) {
                EXPECT_TRUE(r) << error_of(r);
            } else {
                EXPECT_EQ(error_of(r), fmt::format("x txt: token of more than {} bytes at byte {}", kMaxXTextToken,
                                                   16 + body.find(token)));
            }
        }
    }
    // A string without its closing quote runs to the end of the text.
    const std::string open = "S { \"" + std::string(kMaxXTextToken + 1, 's');
    EXPECT_EQ(error_of(parse_x_file(text_file(open))),
              fmt::format("x txt: token of more than {} bytes at byte 20", kMaxXTextToken));
}

// A compressed text file of 20 KB whose decoded body is one word of 12 MiB of
// bytes that are not UTF-8: read as the object's type name it once took
// three times that and more. It fails at the word's first byte, under the
// mesh's name, while the heap stays well under 64 MiB.
TEST(XText, DamagedFileWithAHugeTokenFailsFastWithItsNameAndOffset) {
    const std::string text = "Frame f {\n" + std::string(12u << 20, '\xFF') + " {} }";
    auto plain = sample::x_header("txt ");
    plain.insert(plain.end(), text.begin(), text.end());
    const auto packed = sample::x_compress(plain);
    ASSERT_LT(packed.size(), 64u << 10);
    load_fails_within_64_mib(
        "huge_word.x", packed,
        fmt::format("skin mesh huge_word.x: x txt: token of more than {} bytes at byte 26", kMaxXTextToken));
}

// The separators are skipped by every object, so the list never holds them:
// a body of nothing but ";" builds no list at all, and the token ceiling
// counts only what is kept. One token past it fails where that token starts.
TEST(XText, TheTokenListKeepsNoSeparatorsAndStopsAtItsCeiling) {
    const auto separators = tokenize_x_text(bytes_of(std::string(8u << 20, ';') + ",1,;2;"));
    ASSERT_TRUE(separators) << error_of(separators);
    ASSERT_EQ(separators->size(), 2u);
    EXPECT_EQ((*separators)[1].text, "2");

    std::string full(kMaxXTextTokens, '{');
    full += ";, # a comment past the last token\n";
    EXPECT_TRUE(tokenize_x_text(bytes_of(full)));
    const std::string over = std::string(kMaxXTextTokens, '{') + " }";
    EXPECT_EQ(error_of(parse_x_file(text_file(over))),
              fmt::format("x txt: more than {} tokens at byte {}", kMaxXTextTokens, 16 + kMaxXTextTokens + 1));
}

TEST(XText, UnclosedTemplateEndsSilentlyAndObjectsReportErrors) {
    auto r = parse_x_file(text_file("A { 1; } template T { { "));
    ASSERT_TRUE(r) << error_of(r);
    EXPECT_EQ(r->size(), 1u);
    EXPECT_EQ(error_of(parse_x_file(text_file("Mesh m 1;"))), "x txt: '{' expected after Mesh");
    EXPECT_EQ(error_of(parse_x_file(text_file("Mesh m { 1; "))), "x txt: eof in Mesh");
}

TEST(XNesting, DeepTextAndBinaryFailWithTheDepthError) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "A {";
    EXPECT_EQ(error_of(parse_x_file(text_file(text))), "x: objects nested deeper than 256");

    XBinaryWriter w;
    for (int i = 0; i < 100000; ++i) w.begin("Frame", "f");
    EXPECT_EQ(error_of(parse_x_file(w.bytes())), "x: objects nested deeper than 256");

    std::string ok;
    for (int i = 0; i < 256; ++i) ok += "A {";
    for (int i = 0; i < 256; ++i) ok += "}";
    EXPECT_TRUE(parse_x_file(text_file(ok)));
}

std::vector<std::uint8_t> mszip_file(std::string_view format, std::uint32_t declared,
                                     const std::vector<std::vector<std::uint8_t>>& blocks) {
    auto f = sample::x_header(format);
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(declared >> (8 * i)));
    for (const auto& b : blocks) f.insert(f.end(), b.begin(), b.end());
    return f;
}

TEST(XMszip, CompressedFormsParseLikeThePlainOnes) {
    const auto mesh = sample::make_x_bar_mesh(6, 3);
    auto plain = parse_x_file(mesh.text);
    auto packed = parse_x_file(sample::x_compress(mesh.text, 100));
    ASSERT_TRUE(plain) << error_of(plain);
    ASSERT_TRUE(packed) << error_of(packed);
    ASSERT_EQ(packed->size(), plain->size());
    EXPECT_EQ((*packed)[0].children.size(), (*plain)[0].children.size());
    auto bin = parse_x_file(mesh.mszip);
    ASSERT_TRUE(bin) << error_of(bin);
    EXPECT_EQ(bin->size(), 1u);
}

TEST(XMszip, Failures) {
    EXPECT_EQ(error_of(decompress_mszip(std::vector<std::uint8_t>{1, 0, 0})), "mszip: short");
    std::vector<std::uint8_t> block;
    sample::append_mszip_block(block, 3, sample::raw_deflate(bytes_of("abc")));
    EXPECT_EQ(error_of(parse_x_file(mszip_file("tzip", 0, {block}))), "mszip inflate: nothing decoded");
    auto bad_sig = block;
    bad_sig[5] = 'X';
    EXPECT_EQ(error_of(parse_x_file(mszip_file("tzip", 3, {bad_sig}))), "mszip: block signature");
    auto too_long = block;
    too_long[2] = 0x40;
    EXPECT_EQ(error_of(parse_x_file(mszip_file("tzip", 3, {too_long}))), "mszip: block signature");
}

TEST(XMszip, DamagedBlocksAreRecoveredAndHistoryKeepsTheirZeros) {
    LogCapture log;
    // Block 1: 'A { 1; }' cut short, padded to 64 zero-filled bytes; block 2
    // back-references 8 bytes of that history (zeros) before its own text.
    const std::string first = "A { 1; }" + std::string(56, ' ');
    auto cut = sample::raw_deflate(bytes_of(first));
    cut.resize(3);
    std::vector<std::uint8_t> b1;
    sample::append_mszip_block(b1, 64, cut);
    std::vector<std::uint8_t> history(64, 0);
    std::vector<std::uint8_t> second(8, 0);
    const std::string tail = " B { 2; }";
    second.insert(second.end(), tail.begin(), tail.end());
    std::vector<std::uint8_t> b2;
    sample::append_mszip_block(b2, static_cast<std::uint16_t>(second.size()), sample::raw_deflate(second, history));

    auto body = mszip_file("tzip", 1000, {b1, b2});
    auto decoded = decompress_mszip(std::span(body).subspan(16));
    ASSERT_TRUE(decoded) << error_of(decoded);
    ASSERT_EQ(decoded->size(), 64u + second.size());
    EXPECT_EQ(std::vector<std::uint8_t>(decoded->begin() + 64, decoded->end()), second);
    EXPECT_TRUE(log.saw("mszip: 1 damaged block(s) recovered"));

    // A block that decodes to more than its size is cut and counted.
    LogCapture log2;
    std::vector<std::uint8_t> over;
    sample::append_mszip_block(over, 4, sample::raw_deflate(bytes_of("C { 3; }")));
    auto cut_body = mszip_file("tzip", 4, {over});
    auto cut_out = decompress_mszip(std::span(cut_body).subspan(16));
    ASSERT_TRUE(cut_out);
    EXPECT_EQ(*cut_out, bytes_of("C { "));
    EXPECT_TRUE(log2.saw("mszip: 1 damaged block(s) recovered"));
}

// A compressed file of `headers` empty blocks, each six bytes claiming 65,535
// decoded bytes: all damaged, each zero-filled to its size.
std::vector<std::uint8_t> empty_block_flood(std::size_t headers) {
    auto f = mszip_file("bzip", 0xFFFFFFFFu, {});
    for (std::size_t i = 0; i < headers; ++i) sample::append_mszip_block(f, 0xFFFF, {});
    return f;
}

TEST(XMszip, DamagedBlocksFillNoMoreThanTheFileHolds) {
    // One fully damaged block is recovered in a small file, a second one passes
    // the allowance of one block. A body larger than a block (here sound blocks
    // of 30,000 bytes that do not compress) may fill up to its own size.
    std::vector<std::uint8_t> noise(30000);
    std::uint32_t seed = 12345;
    for (auto& b : noise) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    const auto packed = sample::raw_deflate(noise);
    struct Case {
        std::size_t sound;
        std::size_t damaged;
        bool refused;
    };
    const std::vector<Case> cases = {{0, 1, false}, {0, 2, true}, {5, 2, false}, {5, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sound << " sound, " << c.damaged << " damaged");
        LogCapture log;
        auto f = mszip_file("bzip", 0xFFFFFFFFu, {});
        for (std::size_t i = 0; i < c.sound; ++i) sample::append_mszip_block(f, 30000, packed);
        const std::size_t last_at = f.size() + 6 * (c.damaged - 1);
        for (std::size_t i = 0; i < c.damaged; ++i) sample::append_mszip_block(f, 0xFFFF, {});
        const std::size_t body = f.size() - 16;
        auto decoded = decompress_mszip(std::span(f).subspan(16));
        if (!c.refused) {
            ASSERT_TRUE(decoded) << error_of(decoded);
            EXPECT_EQ(decoded->size(), 30000 * c.sound + 65535 * c.damaged);
            EXPECT_TRUE(log.saw(fmt::format("mszip: {} damaged block(s) recovered", c.damaged)));
        } else {
            EXPECT_EQ(error_of(decoded),
                      fmt::format("mszip: damaged blocks fill {} bytes, more than the {} allowed (block at byte {})",
                                  65535 * c.damaged, std::max<std::size_t>(body, 65535), last_at));
        }
    }
}

TEST(XMszip, DamagedFileFailsFastWithItsNameAndOffset) {
    // 36 KB of empty block headers: zero-filled, this asked for gigabytes.
    const auto flood = empty_block_flood(6000);
    ASSERT_EQ(flood.size(), 36020u);
    load_fails_within_64_mib("broken.x", flood,
                             "skin mesh broken.x: mszip: damaged blocks fill 131070 bytes, more than the 65535 "
                             "allowed (block at byte 26)");
}

TEST(XMszip, DecodedDataStopsAtTheCeiling) {
    // Sound blocks of zeros, each 33,792 bytes from a few dozen: a small file
    // that would decode past the ceiling fails at the block that passes it.
    const std::vector<std::uint8_t> zeros(kMszipBlockRoom, 0);
    const auto deflated = sample::raw_deflate(zeros);
    auto f = mszip_file("tzip", 0xFFFFFFFFu, {});
    const std::size_t fit = kMaxXDecodedBytes / kMszipBlockRoom;
    for (std::size_t i = 0; i <= fit; ++i) sample::append_mszip_block(f, kMszipBlockRoom, deflated);
    EXPECT_LT(f.size(), kMaxXDecodedBytes / 256);
    const std::size_t last_at = 16 + 4 + fit * (6 + deflated.size());
    EXPECT_EQ(error_of(parse_x_file(f)),
              fmt::format("mszip: decoded data passes {} bytes (block at byte {})", kMaxXDecodedBytes, last_at));
}

}  // namespace xfile_parse_test
}  // namespace vanto::skin
