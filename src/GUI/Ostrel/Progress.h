#pragma once

#include "GUI/AbsViewModel.h"

namespace Corvane::GUI::Ostrel {

// A position against a maximum, with its percentage. A maximum of -1 (or any negative value given)
// means none: the progress is then indeterminate. Set the maximum first, then the position: a new
// maximum resets the position to 0.
class Progress final : public AbsViewModel {
    Q_OBJECT
    Q_PROPERTY(qint64 Position READ Position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(qint64 Maximum READ Maximum WRITE setMaximum NOTIFY maximumChanged)
    Q_PROPERTY(double Percentile READ Percentile NOTIFY percentileChanged)
    Q_PROPERTY(bool IsIndeterminate READ IsIndeterminate NOTIFY isIndeterminateChanged)
public:
    explicit Progress(QObject *parent = nullptr) : AbsViewModel(parent) {}

    qint64 Position() const { return pos; }
    void setPosition(qint64 value);
    qint64 Maximum() const { return max; }
    void setMaximum(qint64 value);
    double Percentile() const { return per; }
    bool IsIndeterminate() const { return ind; }

    // Position × 100 ÷ Maximum without rounding on the way (no clamp: beyond the maximum gives more
    // than 100); 0 without a maximum.
    static double calc(qint64 position, qint64 maximum);

Q_SIGNALS:
    void positionChanged();
    void maximumChanged();
    void percentileChanged();
    void isIndeterminateChanged();

private:
    bool ind = true;
    qint64 pos = 0;
    qint64 max = -1;
    double per = 0;
};

} // namespace Corvane::GUI::Ostrel
