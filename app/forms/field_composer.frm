' CRForm: the Field Composer. The template's rows in the choice list CList, the sample of the
' template below it, the buttons that insert, erase and move rows and that make, open and save
' template files. CTL and CTLP are its command channel.
Begin Form CRForm
   Caption     = "Field Composer"
   BorderStyle = 1
   MaxButton   = False
   Width       = 5700
   Height      = 5900
   Begin RededuList3D CList
      Left        = 150
      Top         = 150
      Width       = 4050
      Height      = 3510
      TabIndex    = 0
   End
   Begin Button3D Button3D7
      Caption     = "Field..."
      FontBold    = False
      Left        = 4350
      Top         = 150
      Width       = 1125
      Height      = 345
      TabIndex    = 1
   End
   Begin Button3D SpecialF
      Caption     = "Format..."
      FontBold    = False
      Left        = 4350
      Top         = 585
      Width       = 1125
      Height      = 345
      TabIndex    = 2
   End
   Begin Button3D Button3D11
      Caption     = "Erase"
      FontBold    = False
      Left        = 4350
      Top         = 1080
      Width       = 1125
      Height      = 345
      TabIndex    = 3
   End
   Begin Button3D Button3D3
      Caption     = "Move Up"
      FontBold    = False
      Left        = 4350
      Top         = 1515
      Width       = 1125
      Height      = 345
      TabIndex    = 4
   End
   Begin Button3D Button3D4
      Caption     = "Move Down"
      FontBold    = False
      Left        = 4350
      Top         = 1950
      Width       = 1125
      Height      = 345
      TabIndex    = 5
   End
   Begin Button3D Button3D20
      Caption     = "New"
      FontBold    = False
      Left        = 4350
      Top         = 2445
      Width       = 1125
      Height      = 345
      TabIndex    = 6
   End
   Begin Button3D Button3D18
      Caption     = "Open..."
      FontBold    = False
      Left        = 4350
      Top         = 2880
      Width       = 1125
      Height      = 345
      TabIndex    = 7
   End
   Begin Button3D Button3D19
      Caption     = "Save"
      FontBold    = False
      Left        = 4350
      Top         = 3315
      Width       = 1125
      Height      = 345
      TabIndex    = 8
   End
   Begin Text3D SampleLabel
      Caption     = "Sample"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 3780
      Width       = 1500
      Height      = 210
   End
   Begin Zized3D Sample
      Caption     = ""
      FontBold    = False
      AlignVer    = 0
      AlignHor    = 0
      LeftMargin  = 4
      TopMargin   = 3
      ExteriorBevelEffect = 0
      ExteriorBevelWidth  = 1
      InteriorBevelWidth  = 0
      BevelInterval       = 0
      Outline     = 0
      Left        = 150
      Top         = 4020
      Width       = 5325
      Height      = 1350
   End
   Begin Label CTL
      Caption     = ""
      Visible     = False
      Left        = 0
      Top         = 0
      Width       = 100
      Height      = 100
   End
   Begin Label CTLP
      Caption     = ""
      Visible     = False
      Left        = 0
      Top         = 0
      Width       = 100
      Height      = 100
   End
   Begin Menu FR
      Caption     = "FR"
      Visible     = False
      Begin Menu RF
         Index       = 1
         Caption     = "Organization"
      End
      Begin Menu RF
         Index       = 2
         Caption     = "FirstName"
      End
      Begin Menu RF
         Index       = 3
         Caption     = "LastName"
      End
      Begin Menu RF
         Index       = 4
         Caption     = "Title"
      End
      Begin Menu RF
         Index       = 5
         Caption     = "Address"
      End
      Begin Menu RF
         Index       = 6
         Caption     = "City"
      End
      Begin Menu RF
         Index       = 7
         Caption     = "State"
      End
      Begin Menu RF
         Index       = 8
         Caption     = "ZipCode"
      End
      Begin Menu RF
         Index       = 9
         Caption     = "Country"
      End
      Begin Menu RF
         Index       = 10
         Caption     = "Phone"
      End
      Begin Menu RF
         Index       = 11
         Caption     = "SecondPhone"
      End
      Begin Menu RF
         Index       = 12
         Caption     = "Fax"
      End
      Begin Menu RF
         Index       = 13
         Caption     = "AddInfo"
      End
      Begin Menu RF
         Index       = 14
         Caption     = "Note"
      End
   End
   Begin Menu FA
      Caption     = "FA"
      Visible     = False
      Begin Menu ff
         Index       = 1
         Caption     = "Blank Field"
      End
      Begin Menu ff
         Index       = 2
         Caption     = "Character"
      End
      Begin Menu ff
         Index       = 3
         Caption     = "Effect"
      End
      Begin Menu ff
         Index       = 4
         Caption     = "Complete"
      End
      Begin Menu ff
         Index       = 5
         Caption     = "Text"
      End
   End
End
