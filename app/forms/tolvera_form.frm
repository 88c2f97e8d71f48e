' TolveraForm: the main record window. Positions in twips (15 to the pixel).
Begin Form TolveraForm
   Caption     = "Tolvera Book"
   BorderStyle = 1
   MaxButton   = False
   KeyPreview  = True
   Left        = 1500
   Top         = 1500
   Width       = 9000
   Height      = 6060
   Begin Zized3D Panel
      Left        = 0
      Top         = 0
      Width       = 9000
      Height      = 480
      ExteriorBevelEffect= 1
      ExteriorBevelWidth= 1
      InteriorBevelWidth= 0
      BevelInterval= 0
      Outline     = 0
      Begin Button3D Button3D5
         Left        = 90
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D4
         Left        = 450
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D6
         Left        = 810
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D1
         Left        = 1290
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D3
         Left        = 1650
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D8
         Left        = 2010
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D7
         Left        = 2490
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D9
         Left        = 2850
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D10
         Left        = 3210
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D19
         Left        = 3690
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D12
         Left        = 4050
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D13
         Left        = 4410
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D11
         Left        = 4770
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D18
         Left        = 5250
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D17
         Left        = 5610
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D14
         Left        = 5970
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D15
         Left        = 6450
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D16
         Left        = 6810
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D2
         Left        = 8550
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
   End
   Begin Label FL
      Index       = 1
      Left        = 120
      Top         = 690
      Width       = 1230
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "First Name"
   End
   Begin Edit3D FirstName
      Left        = 1410
      Top         = 630
      Width       = 2940
      Height      = 315
      FontBold    = False
      TabIndex    = 0
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 0
      Left        = 4500
      Top         = 690
      Width       = 1260
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Last Name"
   End
   Begin Edit3D LastName
      Left        = 5820
      Top         = 630
      Width       = 3060
      Height      = 315
      FontBold    = False
      TabIndex    = 1
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 2
      Left        = 120
      Top         = 1065
      Width       = 1230
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Title"
   End
   Begin Edit3D Title
      Left        = 1410
      Top         = 1005
      Width       = 2940
      Height      = 315
      FontBold    = False
      TabIndex    = 2
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 3
      Left        = 4500
      Top         = 1065
      Width       = 1260
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Organization"
   End
   Begin Edit3D Organization
      Left        = 5820
      Top         = 1005
      Width       = 3060
      Height      = 315
      FontBold    = False
      TabIndex    = 3
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 4
      Left        = 120
      Top         = 1440
      Width       = 1230
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Address"
   End
   Begin SSPanel AddressPanel
      Left        = 1410
      Top         = 1380
      Width       = 2940
      Height      = 1065
      BevelOuter  = 1
      BevelWidth  = 1
      BorderWidth = 1
      Begin TextBox Address
         Left        = 30
         Top         = 30
         Width       = 2880
         Height      = 1005
         MultiLine   = True
         ScrollBars  = 2
         BorderStyle = 0
         FontBold    = False
         TabIndex    = 4
      End
   End
   Begin Label FL
      Index       = 5
      Left        = 4500
      Top         = 1440
      Width       = 1260
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "City"
   End
   Begin Edit3D City
      Left        = 5820
      Top         = 1380
      Width       = 3060
      Height      = 315
      FontBold    = False
      TabIndex    = 5
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 6
      Left        = 4500
      Top         = 1815
      Width       = 1260
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "State"
   End
   Begin Edit3D State
      Left        = 5820
      Top         = 1755
      Width       = 3060
      Height      = 315
      FontBold    = False
      TabIndex    = 6
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 7
      Left        = 4500
      Top         = 2190
      Width       = 1260
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Zip Code"
   End
   Begin Edit3D ZipCode
      Left        = 5820
      Top         = 2130
      Width       = 3060
      Height      = 315
      FontBold    = False
      TabIndex    = 7
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 8
      Left        = 120
      Top         = 2565
      Width       = 1230
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Phone Number"
   End
   Begin Edit3D Phone
      Left        = 1410
      Top         = 2505
      Width       = 2940
      Height      = 315
      FontBold    = False
      TabIndex    = 8
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 9
      Left        = 4500
      Top         = 2565
      Width       = 1260
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Country"
   End
   Begin Edit3D Country
      Left        = 5820
      Top         = 2505
      Width       = 3060
      Height      = 315
      FontBold    = False
      TabIndex    = 9
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 10
      Left        = 120
      Top         = 2940
      Width       = 1230
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Second Phone "
   End
   Begin Edit3D SecondPhone
      Left        = 1410
      Top         = 2880
      Width       = 2940
      Height      = 315
      FontBold    = False
      TabIndex    = 10
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 11
      Left        = 4500
      Top         = 2940
      Width       = 1260
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Fax Number"
   End
   Begin Edit3D Fax
      Left        = 5820
      Top         = 2880
      Width       = 3060
      Height      = 315
      FontBold    = False
      TabIndex    = 11
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 13
      Left        = 120
      Top         = 3315
      Width       = 1230
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Additional Info"
   End
   Begin Edit3D AddInfo
      Left        = 1410
      Top         = 3255
      Width       = 7470
      Height      = 315
      FontBold    = False
      TabIndex    = 12
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label FL
      Index       = 12
      Left        = 120
      Top         = 3690
      Width       = 1230
      Height      = 210
      Alignment   = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Notes"
   End
   Begin SSPanel NotePanel
      Left        = 1410
      Top         = 3630
      Width       = 7470
      Height      = 1560
      BevelOuter  = 1
      BevelWidth  = 1
      BorderWidth = 1
      Begin TextBox Note
         Left        = 30
         Top         = 30
         Width       = 7410
         Height      = 1500
         MultiLine   = True
         ScrollBars  = 2
         BorderStyle = 0
         FontBold    = False
         TabIndex    = 13
      End
   End
   Begin Zized3D TOTALREC
      Left        = 120
      Top         = 5310
      Width       = 2250
      Height      = 330
      Caption     = "Records 0/0"
      FontBold    = False
      AlignVer    = 2
      AlignHor    = 2
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelWidth= 0
      BevelInterval= 0
      Outline     = 0
   End
   Begin Zized3D MemberShip
      Left        = 2460
      Top         = 5310
      Width       = 2850
      Height      = 330
      Caption     = "Member"
      FontBold    = False
      AlignVer    = 2
      AlignHor    = 0
      LeftMargin  = 6
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelWidth= 0
      BevelInterval= 0
      Outline     = 0
   End
   Begin HScrollBar SRS
      Left        = 5820
      Top         = 5340
      Width       = 3060
      Height      = 270
      Min         = 0
      Max         = 0
      TabStop     = False
   End
   Begin Label FileName
      Left        = 0
      Top         = 0
      Width       = 900
      Height      = 210
      Visible     = False
      Caption     = "scratch.tdb"
   End
   Begin TextBox NewIndex
      Left        = 0
      Top         = 0
      Width       = 900
      Height      = 300
      Visible     = False
      TabStop     = False
   End
   Begin Label Comm
      Left        = 0
      Top         = 0
      Width       = 900
      Height      = 210
      Visible     = False
      Caption     = ""
   End
   Begin Label SaveCR
      Left        = 0
      Top         = 0
      Width       = 900
      Height      = 210
      Visible     = False
      Caption     = ""
   End
   Begin FileListBox QFList
      Left        = 0
      Top         = 0
      Width       = 900
      Height      = 600
      Visible     = False
      Pattern     = "*.FFO"
      TabStop     = False
   End
   Begin CommonDialog CMD
   End
   Begin CommonDialog ExportF
   End
   Begin Timer SaveTimer
      Interval    = 6000
      Enabled     = False
   End
   Begin Menu mnuFile
      Caption     = "&File"
      Begin Menu mnuNew
         Caption     = "&New..."
      End
      Begin Menu mnuOpen
         Caption     = "&Open..."
         Shortcut    = ^O
      End
      Begin Menu mnuSave
         Caption     = "&Save"
         Shortcut    = {F2}
      End
      Begin Menu mnuSaveAs
         Caption     = "S&ave As..."
      End
      Begin Menu mnuClose
         Caption     = "&Close"
      End
      Begin Menu mnuFileSep1
         Caption     = "-"
      End
      Begin Menu mnuFieldComposer
         Caption     = "&Field Composer..."
      End
      Begin Menu mnuLabelDesign
         Caption     = "&Label Design..."
         HelpContextID   =   908
      End
      Begin Menu mnuFormDesign
         Caption     = "Form &Design..."
         HelpContextID   =   909
      End
      Begin Menu mnuMerge
         Caption     = "&Merge DataBase with"
         Begin Menu mnuMergeTolvera
            Caption     = "&Tolvera DataBase File..."
         End
         Begin Menu mnuMergeDelimited
            Caption     = "&Comma Delimited File..."
         End
         Begin Menu mnuMergeCardFile
            Caption     = "&Windows Card File..."
         End
         Begin Menu mnuMergeCsv
            Caption     = "CSV with &Header..."
         End
         Begin Menu mnuMergeVCard
            Caption     = "&vCard..."
         End
      End
      Begin Menu mnuSync
         Caption     = "S&ync..."
      End
      Begin Menu mnuFileSep2
         Caption     = "-"
      End
      Begin Menu mnuNotepad
         Caption     = "&Open Notepad..."
         Shortcut    = +{F1}
      End
      Begin Menu mnuSwitchIndex
         Caption     = "Swi&tch to Index Window"
         Shortcut    = ^Z
      End
      Begin Menu mnuWorkingCategory
         Caption     = "&Working Category..."
         Shortcut    = ^W
      End
      Begin Menu mnuFileSep3
         Caption     = "-"
      End
      Begin Menu FileMAL
         Index       = 1
         Caption     = "&1. "
      End
      Begin Menu FileMAL
         Index       = 2
         Caption     = "&2. "
      End
      Begin Menu FileMAL
         Index       = 3
         Caption     = "&3. "
      End
      Begin Menu FileMAL
         Index       = 4
         Caption     = "&4. "
      End
      Begin Menu mnuFileSep4
         Caption     = "-"
      End
      Begin Menu mnuExit
         Caption     = "E&xit"
      End
   End
   Begin Menu mnuEdit
      Caption     = "&Edit"
      Begin Menu mnuCut
         Caption     = "Cut Text"
         Shortcut    = ^X
      End
      Begin Menu mnuCopy
         Caption     = "&Copy Text"
         Shortcut    = ^C
      End
      Begin Menu mnuCopyLink
         Caption     = "Copy &Link"
         Shortcut    = ^I
         Visible     = False
      End
      Begin Menu mnuCopyRecord
         Caption     = "Copy &Record"
         Shortcut    = ^R
      End
      Begin Menu mnuPaste
         Caption     = "&Paste Text"
         Shortcut    = ^V
      End
   End
   Begin Menu mnuRecord
      Caption     = "&Record"
      Begin Menu mnuPrevious
         Caption     = "&Previous"
         Shortcut    = ^P
      End
      Begin Menu mnuNext
         Caption     = "&Next"
         Shortcut    = ^N
      End
      Begin Menu mnuRecordSep1
         Caption     = "-"
      End
      Begin Menu mnuDeleteRecord
         Caption     = "&Delete Record"
      End
      Begin Menu mnuUndelete
         Caption     = "&Undelete Record"
         Enabled     = False
      End
      Begin Menu mnuNewRecord
         Caption     = "N&ew Record"
         Shortcut    = {F7}
      End
      Begin Menu mnuRecordSep2
         Caption     = "-"
      End
      Begin Menu mnuFind
         Caption     = "&Find..."
         Shortcut    = ^F
      End
      Begin Menu mnuFindNext
         Caption     = "F&ind Next..."
         Shortcut    = {F3}
         Enabled     = False
      End
      Begin Menu mnuFindPrevious
         Caption     = "Fin&d Previous..."
         Shortcut    = +{F3}
         Enabled     = False
      End
      Begin Menu mnuRecordSep3
         Caption     = "-"
      End
      Begin Menu mnuToggleMark
         Caption     = "&Toggle Current Record Mark"
         Shortcut    = ^S
      End
      Begin Menu mnuUnmarkAll
         Caption     = "&Unmark All Records"
         Shortcut    = ^E
      End
      Begin Menu mnuMarkRecords
         Caption     = "&Mark Records..."
         Shortcut    = ^M
      End
      Begin Menu mnuAllMarked
         Caption     = "&All Marked Records"
         Begin Menu mnuMarkedDelete
            Caption     = "&Delete"
         End
         Begin Menu mnuMarkedCopy
            Caption     = "C&opy to Clipboard"
         End
         Begin Menu mnuMarkedCategory
            Caption     = "&Change Category..."
         End
         Begin Menu mnuMarkedAppend
            Caption     = "&Add to Tolvera DataBase File..."
         End
         Begin Menu mnuMarkedExport
            Caption     = "&Write to Text File..."
         End
         Begin Menu mnuMarkedVCard
            Caption     = "&vCard..."
         End
      End
   End
   Begin Menu mnuOptions
      Caption     = "&Options"
      Begin Menu mnuGlobalSettings
         Caption     = "&Global Settings..."
         HelpContextID   =   500
      End
      Begin Menu mnuDatabaseSetup
         Caption     = "&DataBase Specific Setup..."
         HelpContextID   =   907
      End
      Begin Menu mnuCategorySetup
         Caption     = "D&ataBase Category Setup..."
      End
      Begin Menu mnuModem
         Caption     = "&Modem Configuration..."
         HelpContextID   =   906
      End
   End
   Begin Menu mnuHelp
      Caption     = "&Help"
      Begin Menu mnuGettingStarted
         Caption     = "&Getting Started..."
      End
      Begin Menu mnuHelpComposer
         Caption     = "&Field Composer..."
      End
      Begin Menu mnuPrintingGuide
         Caption     = "&Printing Guide..."
      End
      Begin Menu mnuTips
         Caption     = "T&ips and Other Information..."
      End
      Begin Menu mnuImportingGuide
         Caption     = "&Importing Guide..."
      End
      Begin Menu mnuHelpSep1
         Caption     = "-"
      End
      Begin Menu mnuAbout
         Caption     = "&About Tolvera for Windows..."
      End
   End
   Begin Menu QPRINT
      Caption     = "QPRINT"
      Visible     = False
      Begin Menu QPF
         Index       = 0
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 1
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 2
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 3
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 4
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 5
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 6
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 7
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 8
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 9
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 10
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 11
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 12
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 13
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 14
         Caption     = ""
         Visible     = False
      End
      Begin Menu QPF
         Index       = 15
         Caption     = ""
         Visible     = False
      End
   End
End
