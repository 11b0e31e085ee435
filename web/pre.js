/** @file pre.js  The page's part of the start-up, run before the game: the home directory
 *  from the browser's storage, and how sounds and pictures are read. */
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  // The progress file lives in the home directory, kept in IndexedDB between visits.
  // The game and the page's tests find it in ENV.HOME.
  var home = ENV['HOME'] = ENV['HOME'] || '/home/web_user';
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency('vantrik-home');
  FS.syncfs(true, function(error) {
    if (error) err('Vantrik: the stored progress could not be read: ' + error);
    removeRunDependency('vantrik-home');
  });
});
// Sounds are decoded by Web Audio when the game loads them, to start at once when played.
// The music tracks, minutes long, play from <audio> elements, which decode as they go
// instead of holding some 130 MB of samples.
Module['noAudioDecoding'] = true;
Module['SDL_canPlayWithWebAudio'] = function(name) { return !/\.ogg$/.test(name); };
