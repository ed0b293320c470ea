// The version dialog: version text and the acknowledgement list.

#include "WindowsFixture.h"

#include "about/VersionDialog.h"
#include "resources/Resources.h"

namespace windows_test {
namespace {

// The answer is queued before DoModal because it runs while the dialog is open; it copies the
// version text and the acknowledgement items out through version and the captured lines, then
// closes with OK, which DoModal must return.
std::vector<std::string> showAbout(fw::headless::HeadlessBackend& backend,
                                   const CDropverterApp& app, std::string* version) {
    std::vector<std::string> lines;
    backend.answerNextDialog([&](fw::CDialog& d) {
        *version = d.GetDlgItemText(res::IDC_VERSION);
        lines = d.GetItems(res::IDC_ACKNOWLEDGEMENTS);
        d.UserClick(fw::IDOK);
    });
    CVersionDialog about(app);
    EXPECT_EQ(about.DoModal(), fw::IDOK);
    return lines;
}

TEST_F(WindowsTest, VersionTextComesFromTheMachineKeyWithR11AsDefault) {
    std::string version;
    // Three stages: no machine hive, the AppID key without MinorVersion, then MinorVersion set;
    // only the last replaces the default.
    showAbout(backend, app, &version); // no machine-wide hive at all
    EXPECT_EQ(version, "R1.1");
    storeMachineString("AppID", "AppPath", "/opt/x");
    showAbout(backend, app, &version); // the key without the value
    EXPECT_EQ(version, "R1.1");
    storeMachineString("AppID", "MinorVersion", "R2.7");
    showAbout(backend, app, &version);
    EXPECT_EQ(version, "R2.7");
}

TEST_F(WindowsTest, AcknowledgementsStandInTenGroupsWithNineSeparators) {
    std::string version;
    const std::vector<std::string> lines = showAbout(backend, app, &version);
    ASSERT_EQ(lines.size(), 49u);
    // Starts with one open group, and each empty line opens the next: the 9 blank lines among the
    // 49 split the other 40 into 10 groups, 3+4+3+6+4+3+3+7+5+2 = 40.
    std::vector<std::vector<std::string>> groups(1);
    for (const std::string& line : lines) {
        if (line.empty()) {
            groups.emplace_back();
        } else {
            groups.back().push_back(line);
        }
    }
    ASSERT_EQ(groups.size(), 10u);
    std::vector<std::size_t> sizes;
    for (const auto& group : groups) {
        sizes.push_back(group.size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 4, 3, 6, 4, 3, 3, 7, 5, 2}));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Only groups five to nine (indexes 4 to 8) open with the heading line; the others must
        // not.
        const bool headed = g >= 4 && g <= 8;
        EXPECT_EQ(groups[g].front() == "This product includes softwares developed by:", headed)
            << "group " << g + 1;
    }
    // Each group names its component and the licence it is used under.
    const std::vector<std::pair<std::string, std::string>> licences = {
        {"libjpeg-turbo", "Independent JPEG Group"},
        {"LibTIFF", "LibTIFF license"},
        {"zlib", "zlib License"},
        {"libpng", "PNG Reference Library License"},
        {"ICU", "Unicode License"},
        {"FreeType", "FreeType License"},
        {"Little CMS", "MIT License"},
        {"OpenJPEG", "BSD 2-Clause License"},
        {"Boost", "Boost Software License, Version 1.0"},
        {"Poppler", "GPL-2.0-or-later"},
    };
    // The lines are joined so both names can be found anywhere in the group; licences[g] must stay
    // in the same order as the groups.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::string text;
        for (const std::string& line : groups[g]) {
            text += line + "\n";
        }
        EXPECT_NE(text.find(licences[g].first), std::string::npos) << text;
        EXPECT_NE(text.find(licences[g].second), std::string::npos) << text;
    }
}

TEST_F(WindowsTest, AboutBoxShowsItsFixedTexts) {
    backend.answerNextDialog([&](fw::CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Textorra3 D&D のﾊﾞｰｼﾞｮﾝ情報");
        // Escape closes the dialog without OK, so DoModal returns IDCANCEL.
        d.UserKeyDown(fw::Key::Escape, 0);
    });
    CVersionDialog about(app);
    EXPECT_EQ(about.DoModal(), fw::IDCANCEL);
}

} // namespace
} // namespace windows_test
