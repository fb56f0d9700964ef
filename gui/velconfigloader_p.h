// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGLOADER_P_H
#define VELCONFIGLOADER_P_H

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <list>

class VelConfigLoaderPrivate
{
public:
    // A node-based list: the items hold references to the values, so a value
    // must never move once it is handed out.
    template<typename T>
    T &newValue(std::list<T> &storage)
    {
        storage.emplace_back();
        return storage.back();
    }

    void clearValues();

    std::list<bool> bools;
    std::list<QString> strings;
    std::list<QStringList> stringLists;
    std::list<QColor> colors;
    std::list<QFont> fonts;
    std::list<int> ints;
    std::list<unsigned int> uints;
    std::list<QUrl> urls;
    std::list<QDateTime> dateTimes;
    std::list<double> doubles;
    std::list<QList<int>> intLists;
    std::list<long long> longlongs;
    std::list<QPoint> points;
    std::list<QPointF> pointFs;
    std::list<QRect> rects;
    std::list<QRectF> rectFs;
    std::list<QSize> sizes;
    std::list<QSizeF> sizeFs;
    std::list<unsigned long long> ulonglongs;

    QString baseGroup;
    QStringList groups;
    // (group, key) of every created item to its name. Group and key stay
    // separate so that no two distinct pairs can share a map key.
    QHash<QPair<QString, QString>, QString> keysToNames;
};

#endif
