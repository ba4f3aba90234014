// What SDL's audio for the browser calls from its inline JavaScript, which
// cannot say so itself: pulled into the program through this one entry.
mergeInto(LibraryManager.library, {
  kururira_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  kururira_audio_helpers: function () {},
});
