// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "peers.h"

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

#include <glib.h>

#include <memory>
#include <vector>

namespace {

// Puts VelConfig, QSettings and GLib's GKeyFile behind the Peer interface, so that the benchmark
// can run the same steps on each. createPeer() picks the class, and the caller owns the result. A
// peer needs load() before lookup(), list() or changeAndWrite(). VelPeer and QSettingsPeer prepare
// handles or paths in the first lookup() and keep them until unload(), so the lookups in between
// must pass the same group and key lists.
class VelPeer : public Peer
{
public:
    explicit VelPeer(bool cascade)
        : m_cascade(cascade)
    { }
    const char *name() const override { return m_cascade ? "VelConfig (cascade)" : "VelConfig"; }

    void load(const QString &path) override
    {
        if (m_cascade) {
            // A two-file cascade: the file is found both in the user's and in
            // a system-wide directory (set up by the caller through XDG_*),
            // under the relative name.
            m_config = std::make_unique<VelConfig>(QFileInfo(path).fileName(), VelConfig::CascadeConfig);
        } else {
            m_config = std::make_unique<VelConfig>(path, VelConfig::SimpleConfig);
        }
    }
    void unload() override
    {
        // An empty m_handleOf is what makes the next lookup() build its handles again. load() does
        // not clear it, so after a lookup a reload has to go through unload().
        m_handleOf.clear();
        m_handles.clear();
        m_config.reset();
    }
    qsizetype lookup(const QList<QByteArray> &groups, const QList<QByteArray> &keys, const QList<int> &order) override
    {
        // Applications hold a handle per group and read through it. The
        // handle of each key is found before the timed loop, so that the
        // loop measures the library's lookups and not a hash of our own.
        if (m_handleOf.empty()) {
            // Maps a group name to its index in m_handles, so that keys of one group share a
            // handle: groups A, A, B give two handles and the pointers h0, h0, h1.
            QHash<QByteArray, qsizetype> slots;
            m_handleOf.reserve(size_t(groups.size()));
            for (const QByteArray &group : groups) {
                auto slot = slots.constFind(group);
                if (slot == slots.cend()) {
                    m_handles.push_back(std::make_unique<VelConfigGroup>(m_config->group(QString::fromUtf8(group))));
                    slot = slots.insert(group, qsizetype(m_handles.size()) - 1);
                }
                // The raw pointer stays valid while m_handles grows, because each handle is
                // allocated on its own and only the owning pointers move.
                m_handleOf.push_back(m_handles[size_t(*slot)].get());
            }
        }
        // order holds indexes into the parallel lists groups and keys, and may name an entry more
        // than once.
        qsizetype total = 0;
        for (int index : order)
            total += m_handleOf[size_t(index)]->readEntry(keys.at(index).constData(), QString()).size();
        return total;
    }
    qsizetype list() override
    {
        qsizetype total = 0;
        const QStringList groups = m_config->groupList();
        for (const QString &group : groups)
            total += m_config->group(group).keyList().size();
        return total;
    }
    bool changeAndWrite(const QByteArray &group, const QByteArray &key, const QByteArray &value) override
    {
        // Uses a handle of its own, so a write works without a lookup() before it.
        VelConfigGroup handle = m_config->group(QString::fromUtf8(group));
        handle.writeEntry(key.constData(), QString::fromUtf8(value));
        return m_config->sync();
    }

private:
    bool m_cascade;
    std::unique_ptr<VelConfig> m_config;
    std::vector<std::unique_ptr<VelConfigGroup>> m_handles; // one per group
    std::vector<const VelConfigGroup *> m_handleOf; // the handle of each key
};

class QSettingsPeer : public Peer
{
public:
    const char *name() const override { return "QSettings"; }
    void load(const QString &path) override
    {
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        // The parse happens on first access.
        (void)m_settings->allKeys();
    }
    void unload() override
    {
        // Makes the next lookup() build the paths anew from the lists it is given.
        m_paths.clear();
        m_settings.reset();
    }
    qsizetype lookup(const QList<QByteArray> &groups, const QList<QByteArray> &keys, const QList<int> &order) override
    {
        // QSettings addresses a key as "group/key". The paths are joined once, in the first call,
        // so that later calls time the library and not the string building.
        if (m_paths.isEmpty()) {
            m_paths.reserve(keys.size());
            for (qsizetype i = 0; i < keys.size(); ++i)
                m_paths.append(QString::fromUtf8(groups.at(i) + '/' + keys.at(i)));
        }
        qsizetype total = 0;
        for (int index : order)
            total += m_settings->value(m_paths.at(index)).toString().size();
        return total;
    }
    qsizetype list() override
    {
        qsizetype total = 0;
        const QStringList groups = m_settings->childGroups();
        for (const QString &group : groups) {
            // childKeys() looks only at the current group, and beginGroup() nests. Without the
            // matching endGroup() the next group would be sought inside this one.
            m_settings->beginGroup(group);
            total += m_settings->childKeys().size();
            m_settings->endGroup();
        }
        return total;
    }
    bool changeAndWrite(const QByteArray &group, const QByteArray &key, const QByteArray &value) override
    {
        m_settings->setValue(QString::fromUtf8(group + '/' + key), QString::fromUtf8(value));
        // setValue() may only change the copy in memory. sync() forces the write, and status() is
        // read after it to learn of a failure.
        m_settings->sync();
        return m_settings->status() == QSettings::NoError;
    }

private:
    std::unique_ptr<QSettings> m_settings;
    QStringList m_paths;
};

class GLibPeer : public Peer
{
public:
    // The key file is a plain C object, so it has to be freed by hand.
    ~GLibPeer() override { unload(); }
    const char *name() const override { return "GLib GKeyFile"; }
    void load(const QString &path) override
    {
        // Frees the key file of an earlier load, which would leak when m_file is overwritten.
        unload();
        // Kept in the file system's encoding, because changeAndWrite() saves to the same path.
        m_path = QFile::encodeName(path);
        m_file = g_key_file_new();
        GError *error = nullptr;
        // A failed load only warns. m_file still points to a key file object, so the other methods
        // can be called and the benchmark goes on.
        if (!g_key_file_load_from_file(m_file, m_path.constData(), G_KEY_FILE_NONE, &error)) {
            qWarning("GLib could not load %s: %s", m_path.constData(), error ? error->message : "?");
            g_clear_error(&error);
        }
    }
    void unload() override
    {
        if (m_file)
            g_key_file_free(m_file);
        // Marks the file as freed, so that a further unload(), from load() or the destructor, does
        // not free it twice.
        m_file = nullptr;
    }
    qsizetype lookup(const QList<QByteArray> &groups, const QList<QByteArray> &keys, const QList<int> &order) override
    {
        qsizetype total = 0;
        for (int index : order) {
            gchar *value =
                g_key_file_get_string(m_file, groups.at(index).constData(), keys.at(index).constData(), nullptr);
            // The result is null when the group or key is missing, which adds nothing to the
            // total. Otherwise it is a new copy that belongs to us, so each lookup includes an
            // allocation and its release.
            if (value) {
                // Counts bytes, while the QString based peers count UTF-16 units. The totals are
                // comparable for ASCII values.
                total += qsizetype(strlen(value));
                g_free(value);
            }
        }
        return total;
    }
    qsizetype list() override
    {
        qsizetype total = 0;
        gchar **groups = g_key_file_get_groups(m_file, nullptr);
        for (gchar **group = groups; group && *group; ++group) {
            gsize count = 0;
            gchar **keys = g_key_file_get_keys(m_file, *group, &count, nullptr);
            total += qsizetype(count);
            g_strfreev(keys);
        }
        // Frees the array and its strings, and accepts null.
        g_strfreev(groups);
        return total;
    }
    bool changeAndWrite(const QByteArray &group, const QByteArray &key, const QByteArray &value) override
    {
        g_key_file_set_string(m_file, group.constData(), key.constData(), value.constData());
        GError *error = nullptr;
        const bool ok = g_key_file_save_to_file(m_file, m_path.constData(), &error);
        // Does nothing when error is still null, so success and failure share this line.
        g_clear_error(&error);
        return ok;
    }

private:
    GKeyFile *m_file = nullptr;
    QByteArray m_path;
};

} // namespace

Peer *createPeer(PeerKind kind)
{
    switch (kind) {
    case PeerKind::VelSimple:
        return new VelPeer(false);
    case PeerKind::VelCascade:
        return new VelPeer(true);
    case PeerKind::QSettingsIni:
        return new QSettingsPeer;
    case PeerKind::GLibKeyFile:
        return new GLibPeer;
    }
    // Reached only for a number outside the enum, such as one cast from an integer.
    return nullptr;
}

const char *peerName(PeerKind kind)
{
    std::unique_ptr<Peer> peer(createPeer(kind));
    // The name outlives the temporary peer because each name() returns a string literal.
    return peer->name();
}
