/*
 * Declares control ids, one control list and two dialog templates over it that differ only by
 * AcceptFiles, plus a CDialog subclass whose overrides record what the framework delivers. Tests
 * construct TestDialog with one of the templates and set its public members (choices, onInit,
 * filterKeys, allowClose, onDo) before the dialog is shown. Afterwards they read the counters and
 * records that the command handlers and overrides fill in. DoDataExchange ties name, secret, flag,
 * radio and choice to their controls, so values move between members and controls through the
 * framework's exchange.
 */
#pragma once

// A small dialog over its own template with one control of each kind, shared by the tests of
// the dialog framework (headless) and of the Qt backend.

#include "framework/Dialog.h"

#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testdialog {

using namespace fw;

inline constexpr int IDC_NAME = 100;
inline constexpr int IDC_SECRET = 101;
inline constexpr int IDC_FIXED = 102;
inline constexpr int IDC_FLAG = 110;
inline constexpr int IDC_RADIO_A = 120;
inline constexpr int IDC_RADIO_B = 121;
inline constexpr int IDC_RADIO_C = 122;
inline constexpr int IDC_CHOICE = 130;
inline constexpr int IDC_LINES = 140;
inline constexpr int IDC_QUIET_LINES = 141;
inline constexpr int IDC_SORTED = 142;
inline constexpr int IDC_DO = 150;
inline constexpr int IDC_OTHER_FLAG = 160;
inline constexpr int kTestTemplateId = 900;
// Given to MaxChars together with TextLimit::Bytes in DoDataExchange.
inline constexpr int kSecretLimit = 8; // bytes

// The list holds three edits (plain, password and read-only) and two check boxes. It has three
// radio buttons, whose group starts at A by its Group style, and drop-down lists with and without
// Sorted. It also has list boxes with and without NoSelection, and the Do, OK and Cancel buttons.
inline constexpr std::array kTestControls = {
    ControlTemplate{IDC_STATIC, ControlKind::Label, 0, "名前(&N)", {5, 5, 40, 8}},
    ControlTemplate{IDC_NAME, ControlKind::Edit, style::TabStop, "", {50, 5, 100, 12}},
    ControlTemplate{
        IDC_SECRET, ControlKind::Edit, style::TabStop | style::Password, "", {50, 20, 100, 12}},
    ControlTemplate{IDC_FIXED, ControlKind::Edit, style::ReadOnly, "固定", {50, 35, 100, 12}},
    ControlTemplate{
        IDC_FLAG, ControlKind::CheckBox, style::Auto | style::TabStop, "旗(&G)", {5, 50, 60, 10}},
    ControlTemplate{IDC_RADIO_A,
                    ControlKind::RadioButton,
                    style::Auto | style::Group | style::TabStop,
                    "A",
                    {5, 62, 30, 10}},
    ControlTemplate{IDC_RADIO_B, ControlKind::RadioButton, style::Auto, "B", {40, 62, 30, 10}},
    ControlTemplate{IDC_RADIO_C, ControlKind::RadioButton, style::Auto, "C", {75, 62, 30, 10}},
    // Starts the group after the radio buttons.
    ControlTemplate{IDC_OTHER_FLAG,
                    ControlKind::CheckBox,
                    style::Auto | style::Group,
                    "other",
                    {110, 62, 60, 10}},
    ControlTemplate{IDC_CHOICE, ControlKind::DropDownList, style::TabStop, "", {5, 76, 100, 60}},
    ControlTemplate{IDC_SORTED, ControlKind::DropDownList, style::Sorted, "", {110, 76, 95, 60}},
    ControlTemplate{IDC_LINES, ControlKind::ListBox, style::VScroll, "", {5, 92, 150, 40}},
    ControlTemplate{IDC_QUIET_LINES,
                    ControlKind::ListBox,
                    style::NoSelection | style::VScroll,
                    "",
                    {5, 134, 150, 40}},
    ControlTemplate{IDC_DO, ControlKind::PushButton, style::TabStop, "実行(&D)", {5, 180, 50, 14}},
    ControlTemplate{IDOK, ControlKind::DefPushButton, style::TabStop, "OK", {100, 180, 50, 14}},
    ControlTemplate{IDCANCEL, ControlKind::PushButton, style::TabStop, "ｷｬﾝｾﾙ", {155, 180, 50, 14}},
};

inline constexpr DialogTemplate kTestTemplate{
    kTestTemplateId, "テスト", 210, 200, "ＭＳ Ｐゴシック", 9, wstyle::SysMenu, kTestControls};
// The same dialog taking dropped files from the start, as the main window does.
inline constexpr DialogTemplate kDropTargetTemplate{kTestTemplateId,
                                                    "テスト",
                                                    210,
                                                    200,
                                                    "ＭＳ Ｐゴシック",
                                                    9,
                                                    wstyle::SysMenu | wstyle::AcceptFiles,
                                                    kTestControls};

// Members exchanged with the controls, a handler per command, an optional key filter (like the
// main window's: Enter only on the buttons, Escape never) and a record of what reached it.
class TestDialog : public CDialog {
public:
    explicit TestDialog(CDialog* parent = nullptr,
                        const DialogTemplate& dialogTemplate = kTestTemplate)
        : CDialog(dialogTemplate, parent) {
        // The click is counted before onDo runs, so onDo already sees the current click in
        // doClicks.
        MapCommand(IDC_DO, [this] {
            ++doClicks;
            if (onDo)
                onDo();
        });
        MapCommand(ID_HELP, [this] { ++helpCommands; });
        // Only selection changes of IDC_CHOICE are counted; IDC_SORTED has no notification
        // handler.
        MapNotify(IDC_CHOICE, CBN_SELCHANGE, [this] { ++choiceChanges; });
    }

    std::string name;
    std::string secret;
    int flag = 0;
    int radio = -1;
    int choice = -1;
    std::vector<std::string> choices = {"一", "二", "三"};
    int doClicks = 0;
    int helpCommands = 0;
    int choiceChanges = 0;
    int closeRequests = 0;
    bool allowClose = true;
    bool filterKeys = false;
    std::function<void()> onDo;
    std::function<void(TestDialog&)> onInit;
    std::vector<std::vector<std::string>> drops;
    std::vector<int> sysCommands;
    std::thread::id initThread;

protected:
    // The list items are added before the base OnInitDialog runs, and onInit runs after it, so a
    // test hook sees the dialog as the base initialisation left it.
    bool OnInitDialog() override {
        initThread = std::this_thread::get_id();
        for (const std::string& line : choices)
            AddString(IDC_CHOICE, line);
        const bool result = CDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        return result;
    }

    void DoDataExchange(CDataExchange& dx) override {
        dx.Text(IDC_NAME, name);
        dx.Text(IDC_SECRET, secret);
        dx.MaxChars(IDC_SECRET, secret, kSecretLimit, TextLimit::Bytes);
        dx.Check(IDC_FLAG, flag);
        // Radio is bound to IDC_RADIO_A alone, the first button of the group that its Group style
        // starts.
        dx.Radio(IDC_RADIO_A, radio);
        dx.CBIndex(IDC_CHOICE, choice);
    }

    // With filterKeys on, returning true takes a key away: Enter is kept only when it targets
    // IDC_DO or IDOK, Escape is always taken, and any other key passes on.
    bool PreTranslateMessage(const KeyMessage& message) override {
        if (!filterKeys)
            return false;
        if (message.key == Key::Enter)
            return message.targetId != IDC_DO && message.targetId != IDOK;
        return message.key == Key::Escape;
    }

    // Every close request is counted; setting allowClose to false keeps the dialog open by
    // skipping the base OnClose.
    void OnClose() override {
        ++closeRequests;
        if (allowClose)
            CDialog::OnClose();
    }

    // Each drop is stored as one entry, its paths kept in the order given.
    void OnDropFiles(const std::vector<std::string>& paths) override { drops.push_back(paths); }
    void OnSysCommand(int command) override {
        sysCommands.push_back(command);
        CDialog::OnSysCommand(command);
    }
};

} // namespace testdialog
