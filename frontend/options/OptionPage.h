#pragma once

// What the option sheet needs of each of its pages: each loads its record when first shown,
// saves it on apply, and resets its controls to the built-in record on "既定値(&D)".

#include "framework/PropertySheet.h"

class CDropverterApp;

class COptionPage : public fw::CPropertyPage {
public:
    COptionPage(const fw::DialogTemplate& tmpl, const CDropverterApp& app)
        : CPropertyPage(tmpl), m_app(app) {}

    // Sets the controls from the built-in record and marks the page modified; nothing is
    // written until the sheet is applied.
    virtual void ApplyDefaults() = 0;

protected:
    const CDropverterApp& m_app;
};
