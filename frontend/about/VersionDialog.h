#pragma once

// The version dialog: product name, the version text the installer stored, and the
// acknowledgements of the outside components.

#include "framework/Dialog.h"

#include <span>
#include <string_view>

class CDropverterApp;

class CVersionDialog : public fw::CDialog {
public:
    static constexpr std::string_view kDefaultVersion = "R1.1";

    explicit CVersionDialog(const CDropverterApp& app, fw::CDialog* parent = nullptr);

    // The lines of the acknowledgement list, groups separated by empty lines.
    static std::span<const std::string_view> Acknowledgements();

protected:
    bool OnInitDialog() override;

private:
    const CDropverterApp& m_app;
};
