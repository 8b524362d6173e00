#pragma once

#include "TConfig.h"

#include <QString>

// Loads config.qel into the configuration record and saves the preferences back.
class ConfigStore
{
public:
    // folder: the data folder (with or without a trailing '/').
    explicit ConfigStore(QString folder);

    TConfig &config() { return m_config; }
    const TConfig &config() const { return m_config; }

    // Reads every key of config.qel into the record, with its default and width cut. The presence
    // mode is never touched.
    void LoadConfig();
    // Writes the preferences of values in their fixed order, in one atomic write of the file, then
    // reloads. What the preferences dialog does not edit is never written: Show, the chat server
    // (AdrChat, PortChat), the presence mode and the hosts of [Serveurs]. A refused write leaves the
    // file as it was, does not reload, and returns false (lastError() names the file).
    bool SaveConfig(const TConfig &values);

    QString lastError() const { return m_lastError; }
    QString fileName() const;

    // Defaults of the hosts and ports, pointing at the local orbelia-server.
    static constexpr const char16_t *DefaultHost = u"127.0.0.1";
    static constexpr const char16_t *DefaultHttpPort = u"18080";
    static constexpr const char16_t *DefaultChatPort = u"6666";
    static constexpr int DefaultMakerPort = 18081;

private:
    QString m_folder;
    TConfig m_config;
    QString m_lastError;
};
