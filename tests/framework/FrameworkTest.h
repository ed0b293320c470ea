#pragma once

// The framework tests' fixture: the headless backend installed per test, and the shared test
// dialog.

#include "TestDialog.h"
#include "framework/Dialog.h"
#include "framework/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <functional>

namespace fwtest {

using namespace fw;
using namespace testdialog;

class FrameworkTest : public ::testing::Test {
protected:
    headless::HeadlessBackend backend;
    BackendScope scope{backend};

    // Runs a dialog modally; script drives it while it is shown.
    int Run(CDialog& dialog, std::function<void(CDialog&)> script) {
        backend.answerNextDialog(std::move(script));
        return dialog.DoModal();
    }
};

} // namespace fwtest
