#pragma once

// Hands a document password to the converter through the stored PDF reading options.

#include "conversion/PasswordQuery.h"

class CDropverterApp;

// Rewrites the stored reading-option record with the password in its password field (all zero
// for an empty password), keeping every other byte as stored; the built-in record when none is
// stored. True when the record was written.
bool StorePasswordOption(const CDropverterApp& app, const PasswordHandOver& handOver);

// Zeroes the password field again once the converter has read it, and empties the store's
// write-ahead log, so that no document password stays in the settings store.
bool ClearPasswordOption(const CDropverterApp& app);

// Whether the stored password field holds nothing (also when no record is stored).
bool StoredPasswordIsEmpty(const CDropverterApp& app);
