#pragma once

#include <QString>

// Replaces the voice prompt folder: the old folder goes to the recycle bin and an empty one takes its place.
// Unless the new folder is kept, it is removed again and the old one put back from the recycle bin, so a
// failed download never leaves check-in with half its prompts.
class SoundFolderSwap
{
public:
    explicit SoundFolderSwap(QString folder);
    ~SoundFolderSwap(); // puts the old folder back unless kept
    SoundFolderSwap(const SoundFolderSwap&) = delete;
    SoundFolderSwap& operator=(const SoundFolderSwap&) = delete;

    // The old folder (when there is one) to the recycle bin, then the folder made again, empty. False with
    // `error` when either failed; the old folder is then where it was.
    bool begin(QString* error);
    // The new files stay; the old folder stays in the recycle bin.
    void keep() { m_kept = true; }
    // The new folder removed and the old one moved back; false when it could not be moved back.
    bool putBack();

    QString trashedPath() const { return m_trashed; }

private:
    QString m_folder;
    QString m_trashed;
    bool m_begun = false;
    bool m_kept = false;
};
