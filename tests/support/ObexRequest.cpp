/*
 * Decodes a request's application parameters on demand; a header that fails to decode gives an
 * empty list, never part of one.
 */
#include "support/ObexRequest.h"

namespace TestSupport {

QList<ObexAppParam> ObexRequest::appParams() const {
    QList<ObexAppParam> params;
    if (const ObexHeader *h = find(Obex::AppParameters))
        if (!ObexAppParams::decode(h->value(), &params))
            params.clear();
    return params;
}

} // namespace TestSupport
