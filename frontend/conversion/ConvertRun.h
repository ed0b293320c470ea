#pragma once

// The conversion run: the worker that takes the window's job list file by file.

class CDropverterDlg;

// Runs on the worker thread started by the drop handler. Per file: status line, separator,
// source and target lines, the same-name prompt, the password query and prompt, the password
// into the option store, the converter, the outcome line; a stopped converter ends the run.
// Each job of the window's list gets its result (outcome, status, reason, seconds); jobs the
// run never reached are marked stopped. Returns the result of the last converter run (0 when none
// ran).
int ConvertThreadProc(CDropverterDlg& window);
