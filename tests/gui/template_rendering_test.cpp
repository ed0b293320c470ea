// Every dialog template of the program becomes a window whose controls sit where the
// template's dialog units put them, in a Japanese font, with every text inside its control.

#include "GuiTestSupport.h"
#include "qtbackend/ControlWidgets.h"
#include "qtbackend/DialogFont.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace guitest {
namespace {

// A dialog built straight from a template with no behaviour of its own, so each template can be
// shown exactly as it is defined.
class PlainDialog final : public fw::CDialog {
public:
    explicit PlainDialog(const fw::DialogTemplate& tmpl) : CDialog(tmpl) {}
};

// The width a widget needs to show its text without cutting it.
int NeededWidth(QWidget* widget) {
    const QFontMetrics metrics(widget->font());
    // Push buttons need their text width, with mnemonic markers removed, plus 4 pixels. Other
    // buttons use their size hint. Group boxes need their title plus 16. A label that does not
    // wrap needs its widest line plus its frame on both sides.
    if (auto* push = qobject_cast<QPushButton*>(widget)) {
        return metrics.horizontalAdvance(fwqt::StripMnemonics(push->text())) + 4;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->sizeHint().width();
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        return metrics.horizontalAdvance(fwqt::StripMnemonics(group->title())) + 16;
    }
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap()) {
        int widest = 0;
        for (const QString& line : label->text().split('\n')) {
            widest = std::max(widest, metrics.horizontalAdvance(fwqt::StripMnemonics(line)));
        }
        return widest + 2 * label->frameWidth();
    }
    // Any other widget needs width 0, so its width check below always passes.
    return 0;
}

// Only labels with text are measured. A wrapping label needs the height it reports for its current
// width. Any other label needs one font line per text line, so "a\nb" needs twice the font height.
// Every other widget needs 0.
int NeededHeight(QWidget* widget) {
    auto* label = qobject_cast<QLabel*>(widget);
    if (label == nullptr || label->text().isEmpty()) {
        return 0;
    }
    if (label->wordWrap()) {
        return label->heightForWidth(label->width());
    }
    return QFontMetrics(label->font()).height() * static_cast<int>(label->text().count('\n') + 1);
}

TEST_F(QtBackendTest, EveryTemplateIsPlacedFromDialogUnitsAndItsTextsFit) {
    // Stops the test at once when no Japanese UI family is found, because the window font is
    // compared against that family below.
    ASSERT_FALSE(fwqt::JapaneseUiFamily().isEmpty()) << "no Japanese UI font is installed";
    for (const fw::DialogTemplate* tmpl : res::AllDialogTemplates()) {
        SCOPED_TRACE("dialog " + std::to_string(tmpl->id));
        PlainDialog dialog(*tmpl);
        RunModal(dialog, [&] {
            QWidget* window = WindowOf(dialog);
            // The base units come from the dialog's peer and turn the template's dialog units into
            // pixels, both for the window size and for each control's rectangle.
            const fwqt::BaseUnits base = PeerOf(dialog)->baseUnits();
            EXPECT_EQ(QFontInfo(window->font()).family(), fwqt::JapaneseUiFamily());
            EXPECT_EQ(window->size(), QSize(fwqt::DialogUnitsToPixelsX(tmpl->width, base),
                                            fwqt::DialogUnitsToPixelsY(tmpl->height, base)));
            const std::vector<QWidget*> widgets = PeerOf(dialog)->controlWidgets();
            // Widgets are paired with template controls by index, so the peer must create one
            // widget per control, in template order.
            ASSERT_EQ(widgets.size(), tmpl->controls.size());
            for (std::size_t i = 0; i < widgets.size(); ++i) {
                const fw::ControlTemplate& control = tmpl->controls[i];
                QWidget* widget = widgets[i];
                SCOPED_TRACE("control " + std::to_string(i) + " " + std::string(control.text));
                EXPECT_EQ(widget->property(fwqt::kControlIdProperty).toInt(), control.id);
                const QRect expected = fwqt::DialogUnitsToPixels(control.position, base);
                EXPECT_EQ(widget->pos(), expected.topLeft());
                EXPECT_EQ(widget->width(), expected.width());
                // The height of a combo box is not compared with the template; every other widget
                // must match it.
                if (qobject_cast<QComboBox*>(widget) == nullptr) {
                    EXPECT_EQ(widget->height(), expected.height());
                }
                EXPECT_LE(NeededWidth(widget), widget->width());
                EXPECT_LE(NeededHeight(widget), widget->height());
            }
            // Ending the dialog inside the callback lets RunModal return, so the loop can go on to
            // the next template.
            dialog.EndDialog(fw::IDCANCEL);
        });
    }
}

TEST_F(QtBackendTest, TheJapaneseFontHasEveryCharacterOfTheTemplatesAndStrings) {
    // The font requested under this family name at size 9. Every character above 0x7F in every
    // caption, control text and string table entry must be present in it; ASCII characters are not
    // checked.
    const QFont font = fwqt::DialogFont("ＭＳ Ｐゴシック", 9);
    const QFontMetrics metrics(font);
    auto check = [&](std::string_view text) {
        for (const char32_t ch : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4()) {
            if (ch > 0x7F) {
                EXPECT_TRUE(metrics.inFontUcs4(ch))
                    << "U+" << std::hex << static_cast<unsigned>(ch) << " in " << text;
            }
        }
    };
    for (const fw::DialogTemplate* tmpl : res::AllDialogTemplates()) {
        check(tmpl->caption);
        for (const fw::ControlTemplate& control : tmpl->controls) {
            check(control.text);
        }
    }
    for (const res::StringEntry& entry : res::StringTable()) {
        check(entry.text);
    }
}

} // namespace
} // namespace guitest
