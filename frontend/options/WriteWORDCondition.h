#pragma once

// The Word writing page: whether vertical PDF text becomes vertical body text.

#include "options/OptionPage.h"
#include "options/OptionRecords.h"

class CWriteWORDCondition : public COptionPage {
public:
    explicit CWriteWORDCondition(const CDropverterApp& app);

    void LoadOptions();
    void SaveOptions();
    void ApplyDefaults() override;
    void LoadFromRecord(const WordWriteOptionBlock& record);

    int m_vertical = 0;

protected:
    void DoDataExchange(fw::CDataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    void OnVerticalClicked();
};
