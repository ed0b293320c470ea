/*
 * Loads and stores the three option records in the settings store, each under its own key and
 * value name. Loading starts from the record's BuiltIn() and lays the stored bytes over it;
 * storing writes the whole byte array. Each BuiltIn() gives a record whose bytes are zero except
 * for the words it sets.
 */
#include "options/OptionRecords.h"

#include "app/DropverterApp.h"
#include "settings/SettingsKeys.h"

namespace {

template <typename Record>
Record Load(const CDropverterApp& app, const char* subkey, const char* value) {
    Record record = Record::BuiltIn();
    app.ReadSettingRecord(subkey, value, record.bytes);
    return record;
}

template <typename Record>
bool Store(const CDropverterApp& app, const char* subkey, const char* value, const Record& record) {
    // The size is the record's fixed size (328, 20 or 52 bytes), so the cast to 32 bits cannot
    // truncate it; the result is the settings call's success flag.
    return app.WriteSettingBinary(subkey, value, record.bytes.data(),
                                  static_cast<std::uint32_t>(record.bytes.size()));
}

} // namespace

ReadOptionBlock ReadOptionBlock::BuiltIn() {
    ReadOptionBlock record;
    record.SetWord(4, 1);
    record.SetWord(8, 1);
    return record;
}

TextWriteOptionBlock TextWriteOptionBlock::BuiltIn() {
    TextWriteOptionBlock record;
    record.SetWord(12, 1);
    // Encoding starts as Shift-JIS. The pages' save functions start from this record, so it also
    // fixes the words those pages do not edit.
    record.SetWord(kEncoding, kShiftJis);
    return record;
}

WordWriteOptionBlock WordWriteOptionBlock::BuiltIn() {
    WordWriteOptionBlock record;
    record.SetWord(4, 100);
    record.SetWord(12, 1);
    record.SetWord(20, 1);
    record.SetWord(28, 1);
    record.SetWord(40, 1);
    return record;
}

ReadOptionBlock LoadReadOptionBlock(const CDropverterApp& app) {
    return Load<ReadOptionBlock>(app, SettingsKeys::kReadOptionKey, SettingsKeys::kReadOptionValue);
}

TextWriteOptionBlock LoadTextWriteOptionBlock(const CDropverterApp& app) {
    // The text and Word records share the value name and are kept apart only by their keys.
    return Load<TextWriteOptionBlock>(app, SettingsKeys::kTextWriteOptionKey,
                                      SettingsKeys::kWriteOptionValue);
}

WordWriteOptionBlock LoadWordWriteOptionBlock(const CDropverterApp& app) {
    return Load<WordWriteOptionBlock>(app, SettingsKeys::kWordWriteOptionKey,
                                      SettingsKeys::kWriteOptionValue);
}

bool StoreReadOptionBlock(const CDropverterApp& app, const ReadOptionBlock& record) {
    return Store(app, SettingsKeys::kReadOptionKey, SettingsKeys::kReadOptionValue, record);
}

bool StoreTextWriteOptionBlock(const CDropverterApp& app, const TextWriteOptionBlock& record) {
    return Store(app, SettingsKeys::kTextWriteOptionKey, SettingsKeys::kWriteOptionValue, record);
}

bool StoreWordWriteOptionBlock(const CDropverterApp& app, const WordWriteOptionBlock& record) {
    return Store(app, SettingsKeys::kWordWriteOptionKey, SettingsKeys::kWriteOptionValue, record);
}
