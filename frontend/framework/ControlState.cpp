/*
 * Builds a dialog's live control state from its template and finds controls in it by id.
 */
#include "framework/ControlState.h"

namespace fw {

ControlState* DialogModel::find(int id) {
    // IDC_STATIC never resolves to a control, even when one carries it, so such controls cannot be
    // addressed.
    if (id == IDC_STATIC) {
        return nullptr;
    }
    // Linear search; with duplicate ids the first in template order is returned.
    for (ControlState& control : controls) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

const ControlState* DialogModel::find(int id) const {
    // The const overload reuses the mutable one, which only reads.
    return const_cast<DialogModel*>(this)->find(id);
}

DialogModel MakeModel(const DialogTemplate& tmpl) {
    DialogModel model;
    model.templateId = tmpl.id;
    model.caption = std::string(tmpl.caption);
    model.width = tmpl.width;
    model.height = tmpl.height;
    model.fontName = std::string(tmpl.fontName);
    model.fontPoints = tmpl.fontPoints;
    model.windowStyle = tmpl.windowStyle;
    model.acceptFiles = (tmpl.windowStyle & wstyle::AcceptFiles) != 0;
    model.controls.reserve(tmpl.controls.size());
    for (const ControlTemplate& source : tmpl.controls) {
        ControlState control;
        control.id = source.id;
        control.kind = source.kind;
        control.style = source.style;
        control.position = source.position;
        control.text = std::string(source.text);
        // Every control starts with the template's font name; check, items and selection keep
        // their defaults (0, none, -1).
        control.font = model.fontName;
        // Enabled and visible come from the Disabled and Hidden style bits, so a template control
        // without them starts enabled and shown.
        control.enabled = (source.style & style::Disabled) == 0;
        control.visible = (source.style & style::Hidden) == 0;
        model.controls.push_back(std::move(control));
    }
    return model;
}

} // namespace fw
