#pragma once

// Private to the framework's sources: carrying a dialog's calls to the user-interface thread.

#include "framework/Dialog.h"

namespace fw {

template <typename R, typename F> R CDialog::WithModel(R fallback, F&& fn) const {
    R result = fallback;
    InvokeOnUiThread([&] {
        if (model_) {
            result = fn(*model_);
        }
    });
    return result;
}

template <typename F> void CDialog::WithModelDo(F&& fn) const {
    InvokeOnUiThread([&] {
        if (model_) {
            fn(*model_);
        }
    });
}

std::vector<CDialog*>& ModalStack();

} // namespace fw
