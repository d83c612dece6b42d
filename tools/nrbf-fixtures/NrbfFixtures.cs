// Makes the save-file fixtures with Mono's BinaryFormatter and reads files our writer made.
//   mono nrbf-fixtures.exe write DIR   writes the fixture files into DIR
//   mono nrbf-fixtures.exe read FILE   deserializes FILE and prints its SaveGame fields
using System;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

// The player data record, members declared in save-file order.
[Serializable]
public class SaveGame
{
    public int nani;
    public int megalovaniaKazoo;
    public int wtf;
    public int simps;
    public int easterEgg;
    public int canCan;
    public int soundCounter;
    public string lastDay;
    public int timesScoreWasSent;
    public int secretMemeVosko;
    public int unlocked1;
    public int unlocked2;
    public int unlocked3;
    public bool unlocked4;
    public int isOnline;
    public int bestScore;
    public int skin;
    public int skin2;
    public string newsTitle;
    public string newsText;
    public string oldNewsText;
    public string newsPicture;
    public int puzzleBestScore;
    public bool seenAllMemesOnce;
    public bool unlockedRememberToHaveFun;
    public bool unlockedMegalovania;
    public int totalDaysPlayed;
    public int tempPuzzleScore;
    public int puzzleTimesPlayed;
    public bool unlockedBassGuy;
    public bool tenDaysPlayed;
    public bool holySlapUsed;
    public bool beatIt;
    public bool favoritesToggle;
    public bool shareToggle;
    public bool autoLogin;
    public bool tutorialDone;
    public bool newsSeenOnce;
    public bool unlockedImprovise;
    public int unlockedWhisper;
    public bool unlockWhatsUpStronzo;
    public string tempMemeContainer;
    public int cervello;
    public int quorvel;
    public bool referal;
    public int dontDoItPlease;
}

// Something else a program might have serialized into the same place.
[Serializable]
public class PlayerSettings
{
    public int volume;
    public bool muted;
    public string language;
}

// Our writer names its own library; resolve any library's "SaveGame" to the class above.
sealed class AnyLibraryBinder : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        if (typeName == "SaveGame") return typeof(SaveGame);
        return Type.GetType(typeName + ", " + assemblyName);
    }
}

static class Program
{
    static void Write(string path, object graph)
    {
        using (var file = File.Create(path))
            new BinaryFormatter().Serialize(file, graph);
        Console.WriteLine("wrote " + path);
    }

    // Every field set, none equal to another, so a swapped member shows.
    static SaveGame Full()
    {
        var s = new SaveGame();
        int n = 1;
        foreach (FieldInfo f in typeof(SaveGame).GetFields())
        {
            if (f.FieldType == typeof(int)) f.SetValue(s, n * 1000 + 7);
            else if (f.FieldType == typeof(bool)) f.SetValue(s, true);
            n++;
        }
        s.nani = int.MinValue;
        s.dontDoItPlease = int.MaxValue;
        s.soundCounter = -5;
        s.lastDay = "12/31";
        s.newsTitle = "Новости: Ünïcödé ✓ 🎉";
        // 150 bytes and more of UTF-8, so the length prefix takes two bytes.
        s.newsText = "Breaking: " + new string('x', 120) + " — конец 🎤";
        s.oldNewsText = "old news";
        s.newsPicture = "https://example.org/news.png";
        s.tempMemeContainer = "meme1.png,meme2.png,мем3.png";
        return s;
    }

    static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "write")
        {
            string dir = args[1];
            Directory.CreateDirectory(dir);
            Write(Path.Combine(dir, "defaults.bin"), new SaveGame());
            Write(Path.Combine(dir, "full.bin"), Full());
            var shared = new SaveGame();
            shared.newsTitle = "Same news";
            shared.newsText = "Read all about it";
            shared.oldNewsText = shared.newsText;  // one string object: a MemberReference
            shared.tempPuzzleScore = 12;
            shared.unlocked4 = true;
            Write(Path.Combine(dir, "shared_text.bin"), shared);
            Write(Path.Combine(dir, "other_class.bin"),
                  new PlayerSettings { volume = 80, muted = true, language = "it" });
            return 0;
        }
        if (args.Length == 2 && args[0] == "read")
        {
            object graph;
            using (var file = File.OpenRead(args[1]))
                graph = new BinaryFormatter { Binder = new AnyLibraryBinder() }.Deserialize(file);
            var save = graph as SaveGame;
            if (save == null)
            {
                Console.Error.WriteLine("root object is " + graph.GetType().FullName + ", not SaveGame");
                return 1;
            }
            foreach (FieldInfo f in typeof(SaveGame).GetFields())
            {
                object v = f.GetValue(save);
                string text = v == null ? "null" : v is bool ? ((bool)v ? "true" : "false") : v.ToString();
                Console.WriteLine(f.Name + " = " + text);
            }
            return 0;
        }
        Console.Error.WriteLine("usage: nrbf-fixtures.exe write DIR | read FILE");
        return 2;
    }
}
