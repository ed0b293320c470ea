#pragma once

// The text writing page: the character encoding of text output.

#include "options/OptionPage.h"
#include "options/OptionRecords.h"

class CWriteTEXTCondition : public COptionPage {
public:
    explicit CWriteTEXTCondition(const CDropverterApp& app);

    void LoadOptions();
    void SaveOptions();
    void ApplyDefaults() override;
    void LoadFromRecord(const TextWriteOptionBlock& record);

    // Index of the checked encoding radio: 0 Shift-JIS, 1 UTF-8, 2 UTF-16, 3 UTF-16 LE.
    int m_encodingIndex = -1;

    // The stored code of a radio index and back; unknown values give Shift-JIS.
    static std::uint32_t EncodingCode(int index);
    static int EncodingIndex(std::uint32_t code);

protected:
    void DoDataExchange(fw::CDataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    void OnEncodingClicked();
};
