// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Installs the library's translation catalogue "velconfig6_qt" when the
// application object is constructed, and again when the system language
// changes.

#include "velconfigguitranslations_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTranslator>

namespace {
// The translators of the last load. A reload replaces them, so repeated
// language changes never stack up catalogues.
QList<QPointer<QTranslator>> s_installedTranslators;

// Where a catalogue may live, most specific first: the Android asset store,
// the generic data locations, and the data directory of the installation.
QStringList cataloguePrefixes()
{
    QStringList prefixes{QStringLiteral("assets:/share/")};
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &location : locations)
        prefixes.append(location + QLatin1Char('/'));
#ifdef VELCONFIG_INSTALL_DATADIR
    const QString installed = QStringLiteral(VELCONFIG_INSTALL_DATADIR "/");
    if (!prefixes.contains(installed))
        prefixes.append(installed);
#endif
    return prefixes;
}

QString cataloguePath(const QString &language)
{
    const QString relative = QLatin1String("locale/") + language + QLatin1String("/LC_MESSAGES/velconfig6_qt.qm");
    const QStringList prefixes = cataloguePrefixes();
    for (const QString &prefix : prefixes) {
        const QString path = prefix + relative;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

bool loadCatalogue(const QString &language)
{
    const QString path = cataloguePath(language);
    if (path.isEmpty())
        return false;
    QCoreApplication *app = QCoreApplication::instance();
    auto *translator = new QTranslator(app);
    if (!translator->load(path)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    s_installedTranslators.append(translator);
    return true;
}

} // namespace

void VelConfigGuiPrivate::loadCatalogues()
{
    for (const QPointer<QTranslator> &translator : std::as_const(s_installedTranslators)) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    s_installedTranslators.clear();

    loadCatalogue(QStringLiteral("en"));

    const QLocale locale = QLocale::system();
    const QString name = locale.name();
    if (name == QLatin1String("en"))
        return;
    if (loadCatalogue(name))
        return;
    // The same name in its dash-separated BCP 47 form ("de-DE").
    if (loadCatalogue(QString(name).replace(QLatin1Char('_'), QLatin1Char('-'))))
        return;
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    if (underscore > 0)
        loadCatalogue(name.left(underscore));
}

namespace {
using VelConfigGuiPrivate::loadCatalogues;

// Watches the application object for language changes and reloads the
// catalogues when the system locale's name has changed since the last load.
class LanguageChangeWatcher : public QObject
{
public:
    explicit LanguageChangeWatcher(QObject *parent)
        : QObject(parent),
          m_loadedLocale(QLocale::system().name())
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            const QString name = QLocale::system().name();
            if (name != m_loadedLocale) {
                m_loadedLocale = name;
                loadCatalogues();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_loadedLocale;
};

void loadCataloguesWithWatcher()
{
    loadCatalogues();
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new LanguageChangeWatcher(app));
}

// Runs the first load on the application object's thread when the startup
// routine was called on another one.
class Loader : public QObject
{
protected:
    void timerEvent(QTimerEvent *) override
    {
        loadCataloguesWithWatcher();
        deleteLater();
    }
};

void startupRoutine()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread()) {
        loadCataloguesWithWatcher();
        return;
    }
    auto *loader = new Loader;
    loader->moveToThread(app->thread());
    QCoreApplication::postEvent(loader, new QTimerEvent(0), Qt::HighEventPriority);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(startupRoutine)
