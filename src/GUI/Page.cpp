/*
 * Hands a page's wish to leave to its frame's history.
 */
#include "GUI/Page.h"

#include "GUI/Frame.h"

namespace Corvane::GUI {

void Page::goBack() {
    if (m_frame && m_frame->CanGoBack())
        m_frame->GoBack();
}

} // namespace Corvane::GUI
