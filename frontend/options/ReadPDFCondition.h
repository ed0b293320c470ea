#pragma once

// The PDF reading page: standard conversion with three refinements, or layout priority.

#include "options/OptionPage.h"
#include "options/OptionRecords.h"

class CReadPDFCondition : public COptionPage {
public:
    explicit CReadPDFCondition(const CDropverterApp& app);

    void LoadOptions();
    void SaveOptions();
    void ApplyDefaults() override;
    void LoadFromRecord(const ReadOptionBlock& record);

    int m_modeIndex = -1;   // 0 standard, 1 layout priority
    int m_columns = 0;      // 1: reproduce the column layout
    int m_noTableCells = 0; // 1: do not turn tables into cells
    int m_noLineArt = 0;    // 1: leave line art out

protected:
    void DoDataExchange(fw::CDataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    void OnModeChanged();
    void OnOptionClicked();
    void EnableStandardOptions(bool enable);
};
