#include "Platform/CancellationToken.h"

#include "Platform/Errors.h"

namespace Platform {

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested())
        throw OperationCanceledException(QStringLiteral("The operation was canceled."));
}

} // namespace Platform
