#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"
#include "ui/cfg.hpp"
#include "data/xml_text.hpp"

namespace vanto::ui {
namespace ui_cfg_test {

std::string control(std::string_view local, std::string_view id, std::string_view body) {
    return fmt::format("<CONTROL Local=\"{}\" Id=\"{}\">{}</CONTROL>", local, id, body);
}

std::string pos(float x, float y, float w, float h) {
    return fmt::format("<WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/>", x, y, w, h);
}

std::string interface_file(std::string_view controls) {
    return fmt::format("<?xml version=\"1.0\"?>\n<INTERFACE>{}</INTERFACE>\n", controls);
}

UiConfig read_text(std::string_view text, std::string_view language = "English") {
    UiConfig config;
    auto read = read_ui_config_text(config, "test.xml", text, language);
    EXPECT_TRUE(read.has_value()) << (read ? "" : read.error().message);
    return config;
}

void expect_rect(const UiRect& r, std::array<float, 6> want, std::string_view what) {
    const float got[] = {r.left, r.right, r.top, r.bottom, r.width, r.height};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << what << " field " << i;
}

TEST(UiCfgList, LineRules) {
    const auto entries = parse_xml_list(
        "; a remark\r\n"
        "[SECTION]\n"
        " nor = a.xml \r\n"
        "NORX=b.xml\n"
        "Enc=c.xml\n"
        "no equals sign\n"
        "OTHER=d.xml\n"
        "NOR=e.xml ; remark\n"
        "\n"
        "NOR=\n"
        "ENC = f.xml=g");
    const std::vector<UiListEntry> want = {
        {"a.xml", false}, {"c.xml", true}, {"e.xml ; remark", false}, {"", false}, {"f.xml=g", true},
    };
    EXPECT_EQ(entries, want);
}

TEST(UiCfgList, NextEntryOnePerCall) {
    XmlListLines lines("NOR=a.xml\nbogus\nENC=b.xml");
    EXPECT_EQ(next_xml_list_entry(lines), (UiListEntry{"a.xml", false}));
    EXPECT_EQ(next_xml_list_entry(lines), (UiListEntry{"b.xml", true}));
    EXPECT_EQ(next_xml_list_entry(lines), std::nullopt);
    EXPECT_EQ(next_xml_list_entry(lines), std::nullopt);
}

TEST(UiCfgLoad, WithoutListTheBuiltInFilesInOrder) {
    test::ClientRoot root;
    const char* names[] = {"UIExtCfg.xml", "uiInnerCfg01.xml", "UIINNERCFG02.XML", "uiinnercfg03.xml", "UIOuterCfg.xml"};
    for (int i = 0; i < 5; ++i) {
        root.write(std::string("Data/GUI/") + names[i],
                   interface_file(control("Common", "FIRST", pos(static_cast<float>(i), 0, 1, 1)) +
                                  control("English", "LAST", pos(static_cast<float>(i), 0, 1, 1)) +
                                  control("Common", fmt::format("OWN{}", i), pos(0, 0, 1, 1))));
    }
    log::Capture cap(log::Level::info);
    const UiConfig config = load_ui_config(root.path(), "English", data::DataKeys{});
    EXPECT_EQ(config.size(), 7u);
    ASSERT_NE(find_ui_control(config, "FIRST"), nullptr);
    EXPECT_EQ(find_ui_control(config, "FIRST")->rect.left, 0);  // the first "Common" was uiextcfg.xml
    EXPECT_EQ(find_ui_control(config, "LAST")->rect.left, 4);   // the last language record was uioutercfg.xml
    EXPECT_TRUE(cap.contains("interface cfg: 7 controls"));
}

TEST(UiCfgLoad, AListWithoutItsKeyIsNamedAndTheBuiltInFilesLoad) {
    test::ClientRoot root;
    root.write("data/gui/xmllist.ini", test::encipher_data_file(2, "NOR=other.xml\n", test::test_data_keys()));
    root.write("data/gui/other.xml", interface_file(control("Common", "OTHER", pos(0, 0, 1, 1))));
    root.write("data/gui/uiextcfg.xml", interface_file(control("Common", "BUILT_IN", pos(0, 0, 1, 1))));
    log::Capture cap(log::Level::warn);
    const UiConfig config = load_ui_config(root.path(), "English", data::DataKeys{});
    EXPECT_TRUE(cap.contains("xmllist.ini: data key 2 is not configured (vanto_keys.ini)"));
    EXPECT_NE(find_ui_control(config, "BUILT_IN"), nullptr);
    EXPECT_EQ(find_ui_control(config, "OTHER"), nullptr);
}

TEST(UiCfgLoad, CommentOnlyListGivesNothing) {
    test::ClientRoot root;
    root.write("data/gui/xmllist.ini", "; NOR=uiextcfg.xml\n;ENC=x.xml\n");
    root.write("data/gui/uiextcfg.xml", interface_file(control("Common", "A", pos(0, 0, 1, 1))));
    log::Capture cap(log::Level::info);
    EXPECT_TRUE(load_ui_config(root.path(), "English", data::DataKeys{}).empty());
    EXPECT_TRUE(cap.contains("interface cfg: 0 controls"));
}

TEST(UiCfgLoad, EncipheredPlainMissingBrokenAndUnsafeFiles) {
    const data::DataKeys keys = test::test_data_keys();
    test::ClientRoot root;
    root.write("data/gui/XMLLIST.INI",
               "NOR=plain.xml\nENC=secret.xml\nNOR=nothere.xml\nNOR=broken.xml\nNOR=../outside.xml\n"
               "NOR=sub/inner.xml\nNOR=\nENC=notreally.xml\n");
    root.write("data/gui/plain.xml", interface_file(control("Common", "PLAIN", pos(1, 2, 3, 4))));
    const auto secret = test::encipher_data_file(3, interface_file(control("Common", "SECRET", pos(5, 6, 7, 8))));
    root.write("data/gui/secret.xml", secret);
    root.write("data/gui/NotReally.xml", interface_file(control("Common", "PLAIN_AS_ENC", pos(0, 0, 1, 1))));
    root.write("data/gui/broken.xml", "<INTERFACE><CONTROL></INTERFACE>");
    root.write("data/outside.xml", interface_file(control("Common", "OUTSIDE", pos(0, 0, 1, 1))));
    root.write("data/gui/sub/inner.xml", interface_file(control("Common", "INNER", pos(0, 0, 1, 1))));

    log::Capture cap(log::Level::debug);
    const UiConfig config = load_ui_config(root.path(), "English", keys);
    EXPECT_EQ(config.size(), 3u);
    EXPECT_NE(find_ui_control(config, "PLAIN_AS_ENC"), nullptr);  // an ENC entry may be plain
    ASSERT_NE(find_ui_control(config, "SECRET"), nullptr);
    expect_rect(find_ui_control(config, "SECRET")->rect, {5, 12, 6, 14, 7, 8}, "SECRET");
    EXPECT_NE(find_ui_control(config, "PLAIN"), nullptr);
    EXPECT_EQ(find_ui_control(config, "OUTSIDE"), nullptr);
    EXPECT_EQ(find_ui_control(config, "INNER"), nullptr);
    EXPECT_TRUE(cap.contains("[INTERFACE] missing nothere.xml"));
    EXPECT_TRUE(cap.contains("[INTERFACE] broken.xml: "));
    EXPECT_TRUE(cap.contains("[INTERFACE] ../outside.xml: not a file name inside data/gui"));
    EXPECT_TRUE(cap.contains("[INTERFACE] sub/inner.xml: not a file name inside data/gui"));
    bool empty_missing = false;
    for (const auto& line : cap.lines()) empty_missing |= line.ends_with("[INTERFACE] missing ");
    EXPECT_TRUE(empty_missing);
}

TEST(UiCfgLoad, EncipheredFileWithoutItsKeyIsReported) {
    test::ClientRoot root;
    root.write("data/gui/xmllist.ini", "ENC=secret.xml\n");
    root.write("data/gui/secret.xml", test::encipher_data_file(2, interface_file(control("Common", "S", pos(0, 0, 1, 1)))));
    log::Capture cap(log::Level::warn);
    EXPECT_TRUE(load_ui_config(root.path(), "English", data::DataKeys{}).empty());
    EXPECT_TRUE(cap.contains("[INTERFACE] secret.xml: "));
}

TEST(UiCfgControl, RectFlagsAndTexture) {
    const UiConfig config = read_text(interface_file(
        control("Common", "POS", pos(10, 20, 100, 30)) +
        control("Common", "CENTRE", pos(0, 0, 1, 1) + "<WINDOW_ALIGN X=\"CENTER\" Y=\"CENTER\"/>") +
        control("Common", "CORNER",
                pos(0, 0, 1, 1) + "<WINDOW_ALIGN X=\"RIGHT\" Y=\"BOTTOM\"/><WINDOW_CHANGE X=\"SIZE\" Y=\"PROPORTION\"/>") +
        control("Common", "LEFT", pos(0, 0, 1, 1) + "<WINDOW_ALIGN X=\"LEFT\" Y=\"bottom\"/><WINDOW_CHANGE X=\"PROPORTION\" Y=\"SIZE\"/>") +
        control("Common", "TEX",
                pos(0, 0, 64, 32) + "<TEXTURE SizeX=\"256\" SizeY=\"128\"> ui_main.tga </TEXTURE><TEXTURE_POS X=\"0\" Y=\"0\" W=\"64\" H=\"32\"/>") +
        control("Common", "SPACED", "<WINDOW_POS X=\" 10 \" Y=\"+2\" W=\"1e2\" H=\"-.5\"/>") +
        control("Common", "NOTEX", pos(1, 1, 1, 1))));
    struct Case {
        const char* id;
        std::uint16_t flags;
    } cases[] = {{"POS", 0x004}, {"CENTRE", 0x012}, {"CORNER", 0x129}, {"LEFT", 0x004 | 0x080 | 0x040}};
    for (const auto& c : cases) {
        ASSERT_NE(find_ui_control(config, c.id), nullptr) << c.id;
        EXPECT_EQ(find_ui_control(config, c.id)->flags, c.flags) << c.id;
    }
    expect_rect(config.at("POS").rect, {10, 110, 20, 50, 100, 30}, "POS");
    expect_rect(config.at("SPACED").rect, {10, 110, 2, 1.5f, 100, -0.5f}, "SPACED");

    const ControlCfg& tex = config.at("TEX");
    EXPECT_EQ(tex.texture, "ui_main.tga");
    EXPECT_EQ(tex.texture_width, 256);
    EXPECT_EQ(tex.texture_height, 128);
    expect_rect(tex.texture_rect, {0.25f / 256, 64.25f / 256, 0.25f / 128, 32.25f / 128, 0.25f, 0.25f}, "TEX");

    const ControlCfg& plain = config.at("NOTEX");
    EXPECT_TRUE(plain.texture.empty());
    EXPECT_TRUE(plain.parent.empty());
    expect_rect(plain.texture_rect, {0, 0, 0, 0, 0, 0}, "NOTEX");
}

TEST(UiCfgControl, RequirementsThatDropAControl) {
    const std::string tex = "<TEXTURE SizeX=\"16\" SizeY=\"16\">a.tga</TEXTURE>";
    struct Case {
        const char* why;
        std::string control;
    } cases[] = {
        {"Local in another case", control("common", "X", pos(0, 0, 1, 1))},
        {"foreign Local", control("Korean", "X", pos(0, 0, 1, 1))},
        {"no Local", "<CONTROL Id=\"X\">" + pos(0, 0, 1, 1) + "</CONTROL>"},
        {"empty Id", control("Common", "", pos(0, 0, 1, 1))},
        {"no WINDOW_POS", control("Common", "X", "")},
        {"unit suffix", control("Common", "X", "<WINDOW_POS X=\"10px\" Y=\"0\" W=\"1\" H=\"1\"/>")},
        {"no H", control("Common", "X", "<WINDOW_POS X=\"1\" Y=\"0\" W=\"1\"/>")},
        {"inf", control("Common", "X", "<WINDOW_POS X=\"inf\" Y=\"0\" W=\"1\" H=\"1\"/>")},
        {"nan", control("Common", "X", "<WINDOW_POS X=\"nan\" Y=\"0\" W=\"1\" H=\"1\"/>")},
        {"two signs +-", control("Common", "X", "<WINDOW_POS X=\"+-5\" Y=\"0\" W=\"1\" H=\"1\"/>")},
        {"two signs -+", control("Common", "X", "<WINDOW_POS X=\"-+5\" Y=\"0\" W=\"1\" H=\"1\"/>")},
        {"two signs ++", control("Common", "X", "<WINDOW_POS X=\"++5\" Y=\"0\" W=\"1\" H=\"1\"/>")},
        {"TEXTURE without SizeY", control("Common", "X", pos(0, 0, 1, 1) + "<TEXTURE SizeX=\"16\">a.tga</TEXTURE>")},
        {"TEXTURE with blank text", control("Common", "X", pos(0, 0, 1, 1) + "<TEXTURE SizeX=\"16\" SizeY=\"16\">  </TEXTURE>")},
        {"TEXTURE_POS without TEXTURE", control("Common", "X", pos(0, 0, 1, 1) + "<TEXTURE_POS X=\"0\" Y=\"0\" W=\"1\" H=\"1\"/>")},
        {"TEXTURE_POS incomplete", control("Common", "X", pos(0, 0, 1, 1) + tex + "<TEXTURE_POS X=\"0\" Y=\"0\" W=\"1\"/>")},
        {"texture 0 x 0", control("Common", "X", pos(0, 0, 1, 1) + "<TEXTURE SizeX=\"0\" SizeY=\"0\">a</TEXTURE><TEXTURE_POS X=\"0\" Y=\"0\" W=\"1\" H=\"1\"/>")},
    };
    for (const auto& c : cases) {
        const UiConfig config = read_text(interface_file(c.control));
        EXPECT_TRUE(config.empty()) << c.why;
    }
}

TEST(UiCfgControl, ZeroTextureSideKeepsTheControlWithoutTextureRect) {
    log::Capture cap(log::Level::warn);
    const UiConfig config = read_text(interface_file(control(
        "Common", "HALF", pos(0, 0, 1, 1) + "<TEXTURE SizeX=\"0\" SizeY=\"128\">a.tga</TEXTURE><TEXTURE_POS X=\"1\" Y=\"2\" W=\"3\" H=\"4\"/>")));
    ASSERT_EQ(config.count("HALF"), 1u);
    const UiRect& t = config.at("HALF").texture_rect;
    for (float v : {t.left, t.right, t.top, t.bottom, t.width, t.height}) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(config.at("HALF").texture, "a.tga");
    EXPECT_TRUE(cap.contains("HALF"));
}

TEST(UiCfgControl, LanguageRecordWinsOverCommonInEveryOrder) {
    struct Case {
        const char* name;
        const char* first_local;
        const char* second_local;
        float want_left;
    } cases[] = {
        {"Common then language", "Common", "English", 2},
        {"language then Common", "English", "Common", 1},
        {"two Common", "Common", "Common", 1},
        {"two language", "English", "English", 2},
    };
    for (const auto& c : cases) {
        const UiConfig config = read_text(
            interface_file(control(c.first_local, "ID", pos(1, 0, 1, 1)) + control(c.second_local, "ID", pos(2, 0, 1, 1))));
        ASSERT_EQ(config.size(), 1u) << c.name;
        EXPECT_EQ(config.at("ID").rect.left, c.want_left) << c.name;
    }
}

TEST(UiCfgControl, WhereTheControlsAreFound) {
    const UiConfig config = read_text(
        "<ROOT><CONTROL Local=\"Common\" Id=\"OUTSIDE\">" + pos(0, 0, 1, 1) + "</CONTROL>"
        "<ui:INTERFACE xmlns:ui=\"urn:x\"><GROUP>" +
        control("Common", "OUTER",
                "<ui:PARENT_CONTROL Id=\"PARENT\"/>" + control("Common", "INNER", pos(7, 0, 1, 1) + "<PARENT_CONTROL Id=\"OTHER\"/>") +
                    pos(9, 0, 1, 1)) +
        "</GROUP></ui:INTERFACE><INTERFACE>" + control("Common", "SECOND", pos(0, 0, 1, 1)) + "</INTERFACE></ROOT>");
    EXPECT_EQ(config.count("OUTSIDE"), 0u);
    EXPECT_EQ(config.count("SECOND"), 0u);  // only the first INTERFACE counts
    ASSERT_EQ(config.count("OUTER"), 1u);
    ASSERT_EQ(config.count("INNER"), 1u);
    // A control's data is the first element of each name anywhere below it.
    EXPECT_EQ(config.at("OUTER").rect.left, 7);
    EXPECT_EQ(config.at("OUTER").parent, "PARENT");
    EXPECT_EQ(config.at("INNER").parent, "OTHER");
    EXPECT_EQ(config.at("INNER").rect.left, 7);
}

TEST(UiCfgControl, DeclaredEntitiesAreNeverExpandedAndSizeIsCapped) {
    const std::string text =
        "<?xml version=\"1.0\"?><!DOCTYPE INTERFACE [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
        "<INTERFACE>" + control("Common", "&b;", pos(0, 0, 1, 1)) + control("Common", "A&amp;B&#x41;", pos(0, 0, 1, 1)) +
        "</INTERFACE>";
    const UiConfig config = read_text(text);
    EXPECT_EQ(config.count("&b;"), 1u);
    EXPECT_EQ(config.count("A&BA"), 1u);

    UiConfig big;
    const std::string huge(kMaxUiXmlFileBytes + 1, ' ');
    const auto read = read_ui_config_text(big, "huge.xml", huge, "English");
    ASSERT_FALSE(read.has_value());
    EXPECT_NE(read.error().message.find("huge.xml"), std::string::npos);
}

TEST(UiCfgControl, DeeplyNestedControlsShareTheInnermostData) {
    constexpr int kDepth = 20000;
    std::string text = "<INTERFACE>";
    for (int i = 0; i < kDepth; ++i) text += fmt::format("<CONTROL Local=\"Common\" Id=\"C{}\">", i);
    text += pos(3, 4, 5, 6);
    for (int i = 0; i < kDepth; ++i) text += "</CONTROL>";
    text += "</INTERFACE>";
    const UiConfig config = read_text(text);
    ASSERT_EQ(config.size(), static_cast<std::size_t>(kDepth));
    expect_rect(config.at("C0").rect, {3, 8, 4, 10, 5, 6}, "outermost");
    expect_rect(config.at(fmt::format("C{}", kDepth - 1)).rect, {3, 8, 4, 10, 5, 6}, "innermost");
}

TEST(UiCfgLookup, ExactCaseAndMissLine) {
    UiConfig config = read_text(interface_file(control("Common", "Login_OK", pos(0, 0, 1, 1)) +
                                               control("Common", " spaced ", pos(0, 0, 1, 1))));
    EXPECT_NE(find_ui_control(config, "Login_OK"), nullptr);
    EXPECT_NE(find_ui_control(config, " spaced "), nullptr);
    EXPECT_EQ(find_ui_control(config, "spaced"), nullptr);
    log::Capture cap(log::Level::debug);
    EXPECT_EQ(find_ui_control(config, "LOGIN_OK"), nullptr);
    EXPECT_TRUE(cap.contains("[INTERFACE] LOGIN_OK not found"));
}

TEST(SanitizeXml, CommentsGoBeforeReferencesAreJudged) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"<A>x<!-- note -->y</A>", "<A>xy</A>"},
        {"<A>x</A><!-- never closed <B/>", "<A>x</A>"},
        {"a & b", "a &amp; b"},
        {"&#x41;&#65;&lt;", "&#x41;&#65;&lt;"},
        {"&amp<!-- split -->;", "&amp;"},
        {"&am<!--", "&amp;am"},
        {"<!-- a --> & <!-- b -->", " &amp; "},
    };
    for (const auto& c : cases) EXPECT_EQ(data::sanitize_xml_text(c.in), c.out) << c.in;
}

}  // namespace ui_cfg_test
}  // namespace vanto::ui
